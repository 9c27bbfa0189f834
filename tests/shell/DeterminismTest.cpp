// The same input gives the same game, bit for bit, on every run and every machine:
// the benchmark demo played through the game alone, with no window, hashes every
// tick's state into one value that is pinned here. A change that moves any number of
// any tick shows as a new value; one that means to (a new field in the hash, a
// deliberate change of the rules) pins the new value in the same commit.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "Demo.h"
#include "GameFixture.h"

namespace {

/// The hash of all 2000 ticks of bench/timedemo.demo.
constexpr std::uint64_t PinnedBenchmarkHash = 0x0d1952b1c3a5892d;

using Determinism = GameFixture;

TEST_F(Determinism, TheBenchmarkDemoPlaysToThePinnedHash) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Load(RINKVANE_SOURCE_DIR "/bench/timedemo.demo", error)) << error;
    std::uint64_t hash = HashGameState(*game);
    unsigned long ticks = 0;
    std::size_t next = 0;
    const std::vector<DemoEvent>& events = demo.Events();
    for (; ticks <= demo.LastFrame(); ++ticks) {
        for (; next < events.size() && events[next].frame <= ticks; ++next)
            game->OnInput(events[next].event);
        game->Tick();
        hash = HashGameState(*game, hash);
    }
    EXPECT_EQ(game->m_puckCount, 4u) << "the demo plays with four pucks";
    EXPECT_EQ(ticks, 2000u);
    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016" PRIx64, hash);
    EXPECT_EQ(hash, PinnedBenchmarkHash) << "the benchmark demo now hashes to " << actual;
}

} // namespace
