#pragma once

#include <chrono>

#include "ExitCode.h"
#include "GamePads.h"
#include "LoopHooks.h"
#include "Registry.h"
#include "TickClock.h"

class GLWindow;

/// The program driver: owns the loop and the windows' registry. The program makes one
/// in main, before the application object and the windows that register with it, and
/// it outlives them. Execute is Start, then Step until the loop ends, then Finish.
/// Tests that need a live OpenGL context use Start and Step directly.
///
/// The loop runs the application in ticks apart from drawing. Each pass runs the
/// ticks that are due (the queued input delivered before each), then draws one frame
/// of the last of them, then waits until the next tick is due. Unpaced, one tick is
/// due every pass; paced, ticks fall due at a fixed rate of real time, up to
/// MaxTicksPerFrame of them before a frame is drawn, and a longer backlog is dropped
/// (TickClock). While the main window is hidden nothing ticks and nothing is drawn.
/// Paced, a pass draws only when the `changed` hook says its ticks changed the
/// picture, or the window system lost it.
///
/// With the null window system the same loop runs without a display: no window is
/// made or drawn, and each pass delivers the input posted to the windows, then runs
/// one tick.
class Main {
public:
    /// `programName`: the name the window system knows the program by.
    explicit Main(const char* programName);
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    /// Runs the whole program: returns the exit code, ExitCode::Ok when the window is
    /// closed, ExitCode::NoDisplay when no window could be made. A window system that
    /// fails later ends the process with ExitCode::NoDisplay.
    int Execute();

    /// Ticks run before a frame is drawn when drawing falls behind, at the most.
    static constexpr int MaxTicksPerFrame = TickClock::MaxTicksPerFrame;

    /// Calls the application's OnCreate hook, creates every registered window (its
    /// OnResize arrives here), then calls each window's OnCreate and the tickEnd
    /// hook for tick 0. Returns false if no window could be made.
    bool Start();
    /// One pass of the loop: wait for the next tick, pump native events, the ticks
    /// that are due, one idle pass and, if a tick ran and a redraw was asked for, one
    /// frame. Returns false once the loop has ended (window closed or Quit called).
    bool Step();
    /// Calls the application's OnDestroy hook and returns the exit code.
    int Finish();

    /// Ends the loop with this exit code: no further tick runs, and the pass draws the
    /// last tick before it ends.
    void Quit(int code);
    /// Ends the loop, the exit code as it is: the main window was closed.
    void EndLoop() { m_loopEnded = true; }
    /// Ticks completed so far.
    unsigned long TicksCompleted() const { return m_ticks; }

    void SetHooks(const LoopHooks& hooks) { m_hooks = hooks; }
    /// false: keyboard, mouse and game controllers of the real devices are dropped (a
    /// demo plays). Closing the window still ends the loop.
    void SetLiveInput(bool enabled) { m_liveInput = enabled; }
    bool LiveInput() const { return m_liveInput; }
    /// 0: unpaced, one tick every pass, as fast as the machine allows. Otherwise
    /// this many ticks a second of real time.
    void SetTickRate(double ticksPerSecond) { m_tickClock.SetRate(ticksPerSecond); }
    /// Whether ticks run at a rate of real time (SetTickRate above 0).
    bool Paced() const { return m_tickClock.Paced(); }
    /// From the next Start on: no display is opened and no window made; the windows'
    /// OnCreate, OnResize, OnIdle and OnDisplay are never called, and every pass runs
    /// one tick, unpaced. For runs that only compute.
    void UseNullWindowSystem() { m_nullWindowSystem = true; }

    /// The application object and the windows made for this loop.
    Registry& Members() { return m_members; }

private:
    void Deliver(GLWindow& window, const InputEvent& event);
    void DeliverQueued(GLWindow& window);
    bool MainWindowHidden() const;
    /// The controllers' input since the last pass, into the main window's queue while
    /// input is live; the controllers are first looked for here, not in Start, so a
    /// run that never takes live input never starts SDL, and that start is on a thread
    /// of its own, so the first frames do not wait for it.
    void PollGamePads();

    /// What the window system is told the program is called.
    char m_programName[64] = "";
    Registry m_members;
    LoopHooks m_hooks;
    bool m_liveInput = true;
    bool m_nullWindowSystem = false;
    TickClock m_tickClock;
    GamePads m_gamePads;
    bool m_gamePadsTried = false;
    /// When the machine without input devices is looked at again for them.
    static constexpr std::chrono::seconds InputDeviceLookInterval{2};
    std::chrono::steady_clock::time_point m_nextInputDeviceLook;
    unsigned long m_ticks = 0;
    bool m_loopEnded = false;
    int m_exitCode = ExitCode::Ok;
};
