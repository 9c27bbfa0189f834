#pragma once

#include "Frame.h"

class GLWindow;

/// What is shown over the main view besides the game: the pause banner, the help
/// with every control, and a line that points at the help when some file could not
/// be read at start. Nothing is drawn while none of them shows, so the picture is
/// then the game's alone.
class Overlay {
public:
    /// The sound as the help tells it.
    enum class SoundShown { On, Off, NoDevice };
    void SetSound(SoundShown sound) { m_sound = sound; }
    void SetVolume(int volume, int maxVolume) {
        m_volume = volume;
        m_maxVolume = maxVolume;
    }

    /// A line across the middle of the view about the match between two machines (the
    /// wait for the other player, a lost one); empty for none. Kept in place: drawing
    /// it allocates nothing.
    void SetNotice(const char* text);

    /// Draws over the frame the renderer has just drawn, before the swap. The help
    /// lists the problems the start-up reported.
    void Draw(const FrameDescription& frame, GLWindow& window);

private:
    /// The window's line spacing and text scale, which every measure of the overlay follows.
    struct Spacing {
        explicit Spacing(const GLWindow& window);
        /// `pixels` at text scale 1, at the window's scale.
        int operator()(int pixels) const;
        int line;
        float scale;
    };

    /// The banner under window row `below`, the scoreboard's lower edge.
    void DrawPauseBanner(int width, int below, const Spacing& at, const FrameDescription& frame);
    void DrawHelp(int width, int height, const Spacing& at, const FrameDescription& frame);
    /// The help's lines from `y` down at `lineHeight`, each action wrapped to fit
    /// left of `right`; draws nothing when `draw` is false. Returns the rows taken.
    int HelpRows(const FrameDescription& frame, int right, int y, const Spacing& at, int lineHeight,
                 bool draw);
    /// `text` from `x`, wrapped at spaces to end left of `right`; rows taken.
    int Wrapped(float r, float g, float b, int x, int right, int y, int lineHeight, const char* text,
                bool draw);
    void DrawProblemsLine(int width, const Spacing& at, const ScreenText& text);
    void DrawNotice(int width, int height, const Spacing& at);
    /// A dark band over [x0, x1) x [y0, y1), window pixels from the bottom left.
    void Backdrop(int x0, int y0, int x1, int y1, float alpha);
    void Line(float r, float g, float b, int x, int y, const char* text);

    GLWindow* m_window = nullptr;
    SoundShown m_sound = SoundShown::NoDevice;
    int m_volume = 0;
    int m_maxVolume = 0;
    char m_notice[160] = "";
};
