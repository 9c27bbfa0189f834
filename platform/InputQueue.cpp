/*
 * A ring buffer: Push writes behind the newest event, Pop reads at m_first, and m_size tells full
 * from empty.
 */
#include "InputQueue.h"

#include "Report.h"

void InputQueue::Push(const InputEvent& event) {
    if (m_size == Capacity) {
        if (!m_overflowReported) {
            ReportError("input queue full (%d events): dropping the oldest", Capacity);
            m_overflowReported = true;
        }
        m_first = (m_first + 1) % Capacity;
        --m_size;
    }
    // With m_first 4095 and m_size 2, this wraps to slot 1.
    m_events[(m_first + m_size) % Capacity] = event;
    ++m_size;
}

bool InputQueue::Pop(InputEvent& event) {
    if (m_size == 0) {
        return false;
    }
    event = m_events[m_first];
    m_first = (m_first + 1) % Capacity;
    --m_size;
    // Once drained, a later overflow is news again.
    if (m_size == 0) {
        m_overflowReported = false;
    }
    return true;
}

void InputQueue::Clear() {
    m_first = 0;
    // Old events stay in the array, out of Pop's reach while the count is zero.
    m_size = 0;
    m_overflowReported = false;
}
