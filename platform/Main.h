#pragma once

#include "LoopHooks.h"

/// The program driver: owns the native window system session and the loop.
/// Execute is Start, then Step until the loop ends, then Finish. Tests that need a
/// live OpenGL context use Start and Step directly.
class Main {
public:
    /// Runs the whole program: returns the exit code (0 when the window is closed).
    static int Execute();

    /// Calls the application's OnCreate hook, creates every registered window (its
    /// OnResize arrives here), then calls each window's OnCreate and the frameEnd
    /// hook for frame 0. Returns false if no window could be made.
    static bool Start();
    /// One pass of the loop: pump native events, deliver queued input, one idle
    /// pass and, if a redraw was asked for, one frame. Returns false once the loop
    /// has ended (window closed or Quit called).
    static bool Step();
    /// Calls the application's OnDestroy hook and returns the exit code.
    static int Finish();

    /// Ends the loop after the current pass with this exit code.
    static void Quit(int code);
    /// Frames completed so far (OnDisplay calls of the main window).
    static unsigned long FramesCompleted();

    static void SetHooks(const LoopHooks& hooks);
    /// false: keyboard and mouse of the real devices are dropped (a demo plays).
    /// Closing the window still ends the loop.
    static void SetLiveInput(bool enabled);
    /// 0 means no limit. Otherwise the loop waits so that frames start no more
    /// often than this many times a second.
    static void SetFrameRateLimit(double framesPerSecond);
};
