#pragma once

#include "Frame.h"

class GLWindow;

/// The lines over the board that tell a player how the match goes: which side has
/// just scored, who has won with how to start a new match, and how the next puck comes:
/// that none is in play and how to serve one, or under match rules the serve's count
/// and a puck served again. Drawn in window pixels over the main view, each in its own
/// band, so any of them can show together; nothing is drawn while none shows.
class MatchLines {
public:
    /// Ticks a goal's line stays up.
    static constexpr unsigned long GoalTicks = 120;

    /// Over the main view of `width` by `height` pixels at the window's bottom left.
    void Draw(const FrameDescription& frame, int width, int height, GLWindow& window);

private:
    /// A line centred across the view with a shadow, baseline at `y` from the bottom.
    void Line(float r, float g, float b, int width, int y, const char* text);

    GLWindow* m_window = nullptr;
};
