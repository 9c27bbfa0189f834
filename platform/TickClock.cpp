/*
 * Counts ticks due by moving a stored deadline up to the caller's time.
 */
#include "TickClock.h"

int TickClock::Due(Clock::time_point now) {
    if (!Paced()) {
        return 1;
    }
    const Clock::duration period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_rate));
    if (m_restart) {
        m_restart = false;
        m_nextTick = now;
    }
    int due = 0;
    while (m_nextTick <= now && due < MaxTicksPerFrame) {
        m_nextTick += period;
        ++due;
    }
    // At 10 ticks a second and 2 s behind, eight run and the next falls 100 ms from now.
    if (m_nextTick <= now) {
        m_nextTick = now + period;
    }
    return due;
}
