#pragma once

#include "InputEvent.h"

class Main;

/// An OpenGL window with its context. The game derives from it and overrides the
/// callbacks; the platform calls them from the one GUI thread.
///
/// The virtual callbacks are declared in their slot order, which game code relies on.
class GLWindow {
public:
    /// Registers the window with `main`, which makes it when its loop starts.
    explicit GLWindow(Main& main);
    virtual ~GLWindow();
    virtual void OnCreate();
    virtual void OnDestroy();
    virtual void OnDisplay();
    virtual void OnResize(int width, int height);
    virtual void OnMouseButton(int button, bool down);
    virtual void OnMouseMove(int x, int y);
    virtual void OnKeyboard(int key, bool down);
    virtual void OnIdle();

    /// Client-area size used when the window is made (1000 by 800 for the game).
    void SetSize(int width, int height);
    /// When the window is made: where the screen, less these margins in pixels (for
    /// the desktop's bars), is smaller than SetSize's size, the window opens as large
    /// as fits, in the same shape.
    void FitToScreen(int marginWidth, int marginHeight);
    /// The smallest client area the desktop should let the window be resized to; asked
    /// for when the window is made. A desktop without a window manager may still make
    /// it smaller.
    void SetMinimumSize(int width, int height);
    /// Depth-buffer bits asked for; the surface is double-buffered RGBA.
    void SetDepthBits(int bits);
    void SetTitle(const char* title);

    /// Current client-area size in pixels, kept up to date on every resize.
    int Width() const;
    int Height() const;

    /// Presents the back buffer (after a pending capture has read it).
    void SwapBuffers();
    /// Asks for OnDisplay on the next pass of the loop.
    void Redraw();
    /// true: borderless at the display's size; false: back to the framed window at
    /// its old rectangle. A request for the current state does nothing.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;

    /// Text from now on is set in the TrueType font in the file at `path`. False, with
    /// the problem reported, when it cannot be read: text is then drawn in the bitmap
    /// font of freeglut's nearest the scaled size. Makes no OpenGL call.
    bool UseFontFile(const char* path);
    /// printf formatting, drawn from the current raster position (its left end on the
    /// baseline) in the current raster colour, at the raster position's depth and
    /// depth-tested as the caller set; the glyphs' edges blend by their coverage with
    /// what is drawn already, so text goes after the opaque picture behind it (drawn
    /// before it, the edges keep the clear colour and their depth keeps that out).
    /// Nothing is drawn when the raster position is invalid. Every OpenGL setting is
    /// as it was afterwards but the raster position, which moves past the text as a
    /// bitmap's does. Allocates nothing once a size's glyphs are made (the first
    /// line at a new size makes them); text past 511 characters is cut.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Width in pixels that Printf gives `text`; 0 before the window system is open.
    int TextWidth(const char* text) const;
    /// The size Printf draws and TextWidth measures, as a factor of the ordinary
    /// line's (type about 12 pixels high); it holds until set again. 1 at first.
    void SetTextScale(float scale);
    float TextScale() const;
    /// Pixels from one line's baseline to the next at the current scale.
    int LineSpacing() const;
    /// Makes the glyphs of text at `scale` now, where they are not made yet, so that
    /// text at that scale later allocates nothing; the current scale stays.
    void PrepareTextScale(float scale);

    /// Queues an event; it reaches the callbacks at the next frame boundary.
    void PostInput(const InputEvent& event);
    /// The next SwapBuffers first saves the back buffer (the whole window) as PNG into
    /// `descriptor`, an output opened for it (OpenOutput), which the window
    /// takes and closes; `pngPath` names it in messages. A FIFO's reader that takes
    /// nothing may hold the write `waitSeconds`.
    void CaptureNextSwap(int descriptor, const char* pngPath, int waitSeconds);

    /// The loop the window was made for.
    Main& Loop() const;

    /// Native window handle (X11 window id) once created, else 0. For tests.
    unsigned long NativeHandle() const;

    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    /// Platform-internal state; game code never touches it.
    struct State;
    State* PlatformState() { return m_state; }

private:
    State* m_state;
};
