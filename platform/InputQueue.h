#pragma once

#include "InputEvent.h"

/// Input events waiting for the next frame boundary, first in first out. The
/// storage is fixed, so queueing allocates nothing; when it is full the oldest
/// event gives way (one error line per overflow run).
class InputQueue {
public:
    /// Room for several seconds of a mouse dragged at full speed.
    static constexpr int Capacity = 4096;

    void Push(const InputEvent& event);
    /// false when empty.
    bool Pop(InputEvent& event);
    int Size() const { return m_size; }
    void Clear();

private:
    InputEvent m_events[Capacity];
    int m_first = 0;
    int m_size = 0;
    bool m_overflowReported = false;
};
