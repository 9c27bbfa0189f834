#pragma once

#include "GLWindow.h"
#include "FileAccess.h"
#include "InputQueue.h"
#include "TrueTypeFont.h"

#include <X11/Xlib.h>

/// What the platform keeps for one window. Made by the GLWindow constructor with
/// no native call; the native parts are filled in when Main::Start creates the window.
struct GLWindow::State {
    GLWindow* window = nullptr;
    /// The loop the window was made for; it outlives the window.
    Main* main = nullptr;

    /// Asked for before creation.
    int requestedWidth = 640;
    int requestedHeight = 480;
    int depthBits = 24;
    /// SetMinimumSize's size; none asked for while 0.
    int minimumWidth = 0;
    int minimumHeight = 0;
    char title[256] = "";
    /// FitToScreen's margins, kept free of the window; fitting is off while negative.
    int fitMarginWidth = -1;
    int fitMarginHeight = -1;

    /// freeglut's id, 0 while there is no native window.
    int glutId = 0;
    Display* display = nullptr;
    Window xWindow = 0;

    /// Client size, current once `sized`; the size asked for before that.
    int width = 640;
    int height = 480;
    bool sized = false;

    bool redrawPending = false;
    /// The window system lost the picture (exposed, resized): it is drawn again even
    /// when nothing in it changed.
    bool damaged = false;
    /// Unmapped or iconified, as the window server last said.
    bool hidden = false;
    /// A connection of its own that hears the window's focus changes, which freeglut
    /// neither reports nor lets pass; null when it could not be opened.
    Display* focusDisplay = nullptr;
    /// Holds the keyboard focus, as the last focus event said.
    bool focused = false;
    bool fullscreen = false;
    /// Client rectangle to go back to when full screen ends.
    int windowedX = 0;
    int windowedY = 0;
    int windowedWidth = 0;
    int windowedHeight = 0;

    bool capturePending = false;
    /// The screenshot's output, the window's from CaptureNextSwap until it is written.
    int captureDescriptor = -1;
    /// Its name, for messages.
    char capturePath[4096] = "";
    int captureWaitSeconds = DefaultOutputWaitSeconds;

    /// SetTextScale's factor.
    float textScale = 1.0f;
    /// UseFontFile's font; the text is freeglut's bitmap font while none is loaded.
    /// Its textures belong to the window's context.
    TrueTypeFont font;

    InputQueue input;
};

/// Makes the window's context current, unless it is already.
void SelectContext(const GLWindow::State& state);

/// Shrinks the size asked for, keeping its shape, where the screen the X server
/// reports, less FitToScreen's margins, cannot hold it. Called once the window system
/// is open, just before the native window is made.
void FitRequestedSizeToScreen(GLWindow::State& state);

/// The window's context is new: the font's textures, made in the old one, are made again.
void ForgetTextTextures(GLWindow::State& state);
