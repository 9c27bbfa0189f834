#pragma once

/// Where things go in a window of a given size: how large its text is, and how the
/// window is shared between the main view and the panel. Every part that places text
/// or splits the window asks here, so they agree at every size.
struct ScreenLayout {
    /// The window size the layout was first made for: text at scale 1.
    static constexpr int DesignWidth = 1000;
    static constexpr int DesignHeight = 800;

    ScreenLayout(int width, int height);

    int width;
    int height;
    /// The size of all text, as a factor of its size at the design size.
    float textScale;
    /// The panel's strip at the right edge; 0 while the panel is folded away.
    int panelWidth;
    /// The main view, from the window's bottom left.
    int viewWidth;
    int viewHeight;
};
