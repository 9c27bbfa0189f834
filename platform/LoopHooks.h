#pragma once

#include "InputEvent.h"

/// What the application asks of the loop. The platform calls these; it knows nothing
/// of what they do. Any of them may be null.
struct LoopHooks {
    void* context = nullptr;
    /// Advances the application by one tick. The loop delivers the input queued for
    /// a tick just before it.
    void (*tick)(void* context) = nullptr;
    /// After OnCreate (tick 0) and after every tick: `ticks` ticks are complete.
    /// Events posted from here are delivered before the next tick.
    void (*tickEnd)(void* context, unsigned long ticks) = nullptr;
    /// Before each tick that is due, its input delivered: whether it may run now. false
    /// holds the ticks (the application waits for something outside the program): the
    /// pass still pumps the window's events and draws a frame when `changed` says so, and
    /// the ticks due meanwhile run once they may, as a late pass's do. The loop does not
    /// sleep while ticks are due: the hook waits a little itself, for what it waits on.
    /// Null: every tick due runs.
    bool (*mayTick)(void* context) = nullptr;
    /// Just before an event reaches the window's callback.
    void (*deliver)(void* context, const InputEvent& event) = nullptr;
    /// Paced only, after the ticks of a pass: whether they changed what the windows
    /// show. false keeps the last frame up (the window system losing the picture still
    /// has it drawn again); null draws every pass that ticks, as an unpaced loop does.
    bool (*changed)(void* context) = nullptr;
};
