#pragma once

#include <X11/Xlib.h>

// What the platform asks of X itself, beside freeglut: whether a window manager runs,
// and what happens when the display refuses a request or goes away.

/// Whether a conforming window manager is running on `display`. A property that one
/// that died left behind is taken away (see XDisplay.cpp).
bool WindowManagerRunning(Display* display);

/// Puts our handlers for X's errors in place of the X library's own, which print
/// their text and exit: ours say what happened in the game's words and end the
/// process with exit code 1.
void InstallXErrorHandlers();
