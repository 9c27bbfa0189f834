#pragma once

/// Where things go in a window of a given size: how large its text is, and how the
/// window is shared between the main view and the panel. Every part that places text
/// or splits the window asks here, so they agree at every size.
///
/// The panel stands beside the view while the view keeps at least three quarters of
/// its height in width (PanelViewShape) and the window is at least SmallestHeight
/// high; otherwise it folds away and the view takes the whole window, so the board
/// stays whole and the panel's rows never crowd. The game asks the desktop for at
/// least SmallestWidth by SmallestHeight, and lays out without overlap down to that;
/// a smaller window (a desktop with no window manager does not hold to the hint)
/// still draws without overlap, its text shrunk with it.
struct ScreenLayout {
    /// The window size the layout was first made for: text at scale 1.
    static constexpr int DesignWidth = 1000;
    static constexpr int DesignHeight = 800;
    static constexpr float PanelViewShape = 0.75f;
    static constexpr int SmallestWidth = 480;
    static constexpr int SmallestHeight = 360;
    /// Type smaller than this is not read at a glance.
    static constexpr float MinTextScale = 0.7f;
    /// The panel's strip at scale 1, pixels.
    static constexpr int PanelDesignWidth = 200;

    ScreenLayout(int width, int height);

    int width;
    int height;
    /// The size of all text, as a factor of its size at the design size:
    /// min(width / DesignWidth, height / DesignHeight), no smaller than MinTextScale
    /// down to the smallest size, and smaller with the window below it.
    float textScale;
    /// The panel's strip at the right edge; 0 while the panel is folded away.
    int panelWidth;
    /// The main view, from the window's bottom left.
    int viewWidth;
    int viewHeight;
    /// The scoreboard's band across the top of the view.
    int scoreboardHeight;
    /// Room under the scoreboard kept for the pause banner.
    int bannerHeight;
    /// Text this many times the layout's own size, for the lines that must be read
    /// from across the room.
    static constexpr float LargeText = 2.0f;
    static constexpr float MediumText = 1.3f;
    /// Every size text takes in a frame, largest first: the glyphs of each are made
    /// ahead, and a line too wide for its own size steps down through them, so a
    /// frame keeps to these few. Only in a window below the smallest size asked for
    /// does a line shrink further.
    static constexpr float TextSizes[] = {LargeText, MediumText, 1.0f};
};
