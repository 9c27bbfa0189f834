#pragma once

/// Drawing in window pixels over the main view, from its bottom left corner, for
/// as long as the object lives: the viewport covers the view, and the projection
/// and model-view matrices are replaced, then put back when it ends.
class WindowPixels {
public:
    WindowPixels(int width, int height);
    ~WindowPixels();
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;
};
