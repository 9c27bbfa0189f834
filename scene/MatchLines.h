#pragma once

#include "Frame.h"
#include "ScreenLayout.h"

class GLWindow;

/// The lines over the board that tell a player how the match goes: which side has
/// just scored, who has won with how to start a new match, and how the next puck comes:
/// that none is in play and how to serve one, or under match rules the serve's count
/// and a puck served again. Large, on a dark backing that keeps them readable over any
/// part of the scene, stacked just over the board where the player's eyes are; nothing
/// is drawn while none shows.
class MatchLines {
public:
    /// Ticks a goal's line stays up.
    static constexpr unsigned long GoalTicks = 120;

    /// Takes the lines `frame` shows; false when it shows none, and then nothing is
    /// drawn, nor need the board's place on the screen be found.
    bool Collect(const FrameDescription& frame);
    /// The lines taken over the main view of `layout`, the stack's foot at window row
    /// `boardTop` where there is room above it, under the scoreboard and the pause
    /// banner's place.
    void Draw(const ScreenLayout& layout, int boardTop, GLWindow& window);

private:
    /// One line to show: its colour, its size against the layout's text, its words.
    struct Shown {
        float r, g, b;
        float size;
        char text[128];
    };
    static constexpr int MaxShown = 6;

    Shown m_shown[MaxShown];
    int m_count = 0;
    /// Adds a line to this frame's stack.
    Shown& Add(float r, float g, float b, float size);
};
