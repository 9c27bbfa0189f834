#pragma once

#include "ExitCode.h"
#include "LoopHooks.h"

/// The program driver: owns the native window system session and the loop.
/// Execute is Start, then Step until the loop ends, then Finish. Tests that need a
/// live OpenGL context use Start and Step directly.
///
/// The loop runs the application in ticks apart from drawing. Each pass runs the
/// ticks that are due (the queued input delivered before each), then draws one frame
/// of the last of them, then waits until the next tick is due. Unpaced, one tick is
/// due every pass; paced, ticks fall due at a fixed rate of real time, up to
/// MaxTicksPerFrame of them before a frame is drawn, and a longer backlog is dropped.
/// While the main window is hidden nothing ticks and nothing is drawn. Paced, a pass
/// draws only when the `changed` hook says its ticks changed the picture, or the
/// window system lost it.
class Main {
public:
    /// Runs the whole program: returns the exit code, ExitCode::Ok when the window is
    /// closed, ExitCode::NoDisplay when no window could be made. A window system that
    /// fails later ends the process with ExitCode::NoDisplay.
    static int Execute();

    /// Ticks run before a frame is drawn when drawing falls behind, at the most.
    static constexpr int MaxTicksPerFrame = 8;

    /// Calls the application's OnCreate hook, creates every registered window (its
    /// OnResize arrives here), then calls each window's OnCreate and the tickEnd
    /// hook for tick 0. Returns false if no window could be made.
    static bool Start();
    /// One pass of the loop: wait for the next tick, pump native events, the ticks
    /// that are due, one idle pass and, if a tick ran and a redraw was asked for, one
    /// frame. Returns false once the loop has ended (window closed or Quit called).
    static bool Step();
    /// Calls the application's OnDestroy hook and returns the exit code.
    static int Finish();

    /// Ends the loop with this exit code: no further tick runs, and the pass draws the
    /// last tick before it ends.
    static void Quit(int code);
    /// Ticks completed so far.
    static unsigned long TicksCompleted();

    /// The name the window system knows the program by; set before Start.
    static void SetProgramName(const char* name);
    static void SetHooks(const LoopHooks& hooks);
    /// false: keyboard and mouse of the real devices are dropped (a demo plays).
    /// Closing the window still ends the loop.
    static void SetLiveInput(bool enabled);
    /// 0: unpaced, one tick every pass, as fast as the machine allows. Otherwise
    /// this many ticks a second of real time.
    static void SetTickRate(double ticksPerSecond);
    /// Whether ticks run at a rate of real time (SetTickRate above 0).
    static bool Paced();
};
