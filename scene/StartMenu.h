#pragma once

#include "Frame.h"

class GLWindow;

/// Where the start menu stands in a window: a box at the main view's lower left, with
/// a title row, a row for each item and two rows of hints, every size a multiple of the
/// text's line spacing and the box as wide as its widest hint. The drawing and the
/// shell's search for a click on an item both ask here, so a click finds the item
/// where it is drawn at any window size.
struct StartMenuLayout {
    /// For `window` as it stands now (its size and its text's scale), with `text`'s hints.
    StartMenuLayout(const GLWindow& window, const ScreenText& text);

    /// The box, window pixels from the bottom left: [left, right) x [bottom, top).
    int left;
    int right;
    int bottom;
    int top;
    /// The height of a row, and the space from the box's edges to its text.
    int rowHeight;
    int padding;

    /// The bottom edge of `item`'s row.
    int RowBottom(MenuItem item) const;
    /// The item whose row holds the window pixel (x, y), y from the bottom edge; -1 for none.
    int ItemAt(int x, int y) const;
};

/// Draws the start menu over the main view while the frame says it shows: the players,
/// the computer's level (greyed with two players), the rules, the sound's volume and
/// Start, the selected item marked.
class StartMenu {
public:
    /// The volume as the menu shows it, 0 to `maxVolume`, and whether K has left the sound on.
    void SetVolume(int volume, int maxVolume, bool soundOn) {
        m_volume = volume;
        m_maxVolume = maxVolume;
        m_soundOn = soundOn;
    }

    /// Draws over the frame the renderer has just drawn, before the overlay.
    void Draw(const FrameDescription& frame, GLWindow& window) const;

private:
    int m_volume = 0;
    int m_maxVolume = 0;
    bool m_soundOn = true;
};
