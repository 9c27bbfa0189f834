// The loop's pacing, with no window: the clock is told the time.

#include "Main.h"
#include "TickClock.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using Time = TickClock::Clock::time_point;

// An hour past the clock's epoch, so the times used here differ from a default-constructed time
// point.
const Time Start = Time() + std::chrono::hours(1);

TEST(TickClock, UnpacedOneTickEveryPassAndNeverWaits) {
    TickClock clock;
    for (int pass = 0; pass < 3; ++pass) {
        // The passes are a second apart, yet each gives a single tick: without a rate the elapsed
        // time does not count.
        EXPECT_EQ(clock.Due(Start + milliseconds(1000 * pass)), 1);
        EXPECT_FALSE(clock.Waits());
    }
}

TEST(TickClock, PacedTicksFallDueAtTheRateFromTheFirstPass) {
    TickClock clock;
    clock.SetRate(100);
    EXPECT_FALSE(clock.Waits()) << "the first pass starts the clock";
    // The first pass runs a tick at once and sets the grid. At 100 a second the ticks then fall at
    // 10, 20, 30 and 40 ms after it.
    EXPECT_EQ(clock.Due(Start), 1);
    EXPECT_TRUE(clock.Waits());
    EXPECT_EQ(clock.NextTick(), Start + milliseconds(10));
    EXPECT_EQ(clock.Due(Start + milliseconds(9)), 0);
    EXPECT_EQ(clock.Due(Start + milliseconds(10)), 1);
    EXPECT_EQ(clock.Due(Start + milliseconds(35)), 2) << "the ticks of 20 and 30 ms";
    EXPECT_EQ(clock.NextTick(), Start + milliseconds(40));
}

TEST(TickClock, ABacklogPastTheCapIsDroppedNotCaughtUp) {
    TickClock clock;
    clock.SetRate(100);
    clock.Due(Start);
    // Stalled for a second: a hundred ticks late.
    const Time late = Start + milliseconds(1000);
    EXPECT_EQ(clock.Due(late), Main::MaxTicksPerFrame);
    // The next tick is counted from the late pass and not from the old grid, otherwise the dropped
    // ticks would be due again.
    EXPECT_EQ(clock.NextTick(), late + milliseconds(10)) << "the rest of the backlog is gone";
    EXPECT_EQ(clock.Due(late + milliseconds(5)), 0);
    EXPECT_EQ(clock.Due(late + milliseconds(10)), 1);
}

TEST(TickClock, ARestartCatchesNothingUp) {
    TickClock clock;
    clock.SetRate(100);
    clock.Due(Start);
    // The window was hidden for a while; shown again at `back`.
    clock.Restart();
    EXPECT_FALSE(clock.Waits());
    const Time back = Start + milliseconds(500);
    // Without the restart, 500 ms at this rate would be fifty ticks late and would run up to the
    // cap.
    EXPECT_EQ(clock.Due(back), 1);
    EXPECT_EQ(clock.NextTick(), back + milliseconds(10));
}

TEST(TickClock, ARateOfZeroOrLessIsUnpaced) {
    TickClock clock;
    clock.SetRate(100);
    EXPECT_TRUE(clock.Paced());
    clock.SetRate(-5);
    EXPECT_FALSE(clock.Paced());
    // The earlier rate of 100 no longer applies, so the pass gets its one tick.
    EXPECT_EQ(clock.Due(Start), 1);
}

} // namespace
