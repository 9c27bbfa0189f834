#pragma once

#include "InputEvent.h"

/// What the session driver (demo, trace, frame limit) asks of the loop. The
/// platform calls these; it knows nothing of what they do. Both may be null.
struct LoopHooks {
    void* context = nullptr;
    /// After OnCreate (frame 0) and after every frame: `frame` frames are complete.
    /// Events posted from here are delivered before the next frame.
    void (*frameEnd)(void* context, unsigned long frame) = nullptr;
    /// Just before an event reaches the window's callback.
    void (*deliver)(void* context, const InputEvent& event) = nullptr;
};
