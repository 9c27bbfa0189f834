#pragma once

#include "GLWindowState.h"

// freeglut's side of a window: making it and the callbacks it calls back into. Input
// only goes into the window's queue: the game sees it at the next frame boundary,
// never in the middle of freeglut's dispatch.

/// Makes the native window for `state` and connects freeglut's callbacks to it; its
/// glutId stays 0 when that fails. Needs the window system open.
void CreateNativeWindow(GLWindow::State& state);

/// Pumps freeglut until every window in `fresh` is mapped and has its first size, or
/// the window server has taken too long.
void WaitUntilShown(GLWindow::State* const* fresh, int count);

/// Queues the focus changes the window's focus connection has heard since the last
/// call as Focus events: the focus taken or lost for good, not the passing changes of
/// a grab (a drag) or of the focus following the pointer.
void PollFocus(GLWindow::State& state);

/// Closes the window's focus connection, if it has one.
void CloseFocusWatch(GLWindow::State& state);
