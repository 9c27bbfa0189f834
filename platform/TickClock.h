#pragma once

#include <chrono>

/// When the loop's ticks fall due. Unpaced, one tick is due every pass. Paced, ticks
/// fall due at a fixed rate of real time, up to MaxTicksPerFrame of them in one pass;
/// a longer backlog is dropped, so a stalled machine slows the game down rather than
/// racing to catch up afterwards. The clock starts afresh at the first pass and after
/// Restart (the window was hidden), so time it did not run is not caught up.
/// Reads no clock itself: the caller says what time it is.
class TickClock {
public:
    using Clock = std::chrono::steady_clock;

    /// Ticks run before a frame is drawn when drawing falls behind, at the most.
    static constexpr int MaxTicksPerFrame = 8;

    /// 0 (or less): unpaced. Otherwise this many ticks a second.
    void SetRate(double ticksPerSecond) { m_rate = ticksPerSecond > 0.0 ? ticksPerSecond : 0.0; }
    bool Paced() const { return m_rate > 0.0; }

    /// The next pass starts the clock afresh.
    void Restart() { m_restart = true; }
    /// Whether the loop should wait for NextTick before its next pass: paced, and not
    /// starting afresh.
    bool Waits() const { return Paced() && !m_restart; }
    /// When the next tick is due, paced.
    Clock::time_point NextTick() const { return m_nextTick; }

    /// How many ticks this pass runs at `now`; moves the clock on past them.
    int Due(Clock::time_point now);

private:
    /// Ticks a second when paced; 0 for one tick every pass.
    double m_rate = 0.0;
    Clock::time_point m_nextTick;
    bool m_restart = true;
};
