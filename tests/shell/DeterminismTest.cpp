// The same input gives the same game, bit for bit, on every run and every machine:
// the benchmark demo played through the game alone, with no window, hashes every
// tick's state into one value that is pinned here. A change that moves any number of
// any tick shows as a new value; one that means to (a new field in the hash, a
// deliberate change of the rules) pins the new value in the same commit.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "Demo.h"
#include "Game.h"

namespace {

/// The hash of all 2000 ticks of bench/timedemo.demo.
constexpr std::uint64_t PinnedBenchmarkHash = 0x0d1952b1c3a5892d;

TEST(Determinism, TheBenchmarkDemoPlaysToThePinnedHash) {
    // The game reads its geometry from the working directory.
    char oldDir[4096] = {};
    ASSERT_EQ(getcwd(oldDir, sizeof oldDir), oldDir);
    ASSERT_EQ(chdir(RINKVANE_SOURCE_DIR "/data"), 0);
    s_lastMouseX = 0;
    s_lastMouseY = 0;
    s_parkingSlot = 20.0f;

    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Load(RINKVANE_SOURCE_DIR "/bench/timedemo.demo", error)) << error;
    std::uint64_t hash = 0;
    unsigned long ticks = 0;
    {
        Game game;
        game.Start();
        hash = HashGameState(game);
        std::size_t next = 0;
        const std::vector<DemoEvent>& events = demo.Events();
        for (; ticks <= demo.LastFrame(); ++ticks) {
            for (; next < events.size() && events[next].frame <= ticks; ++next)
                game.OnInput(events[next].event);
            game.Tick();
            hash = HashGameState(game, hash);
        }
        EXPECT_EQ(game.m_puckCount, 4u) << "the demo plays with four pucks";
    }
    ASSERT_EQ(chdir(oldDir), 0);
    EXPECT_EQ(ticks, 2000u);
    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016" PRIx64, hash);
    EXPECT_EQ(hash, PinnedBenchmarkHash) << "the benchmark demo now hashes to " << actual;
}

} // namespace
