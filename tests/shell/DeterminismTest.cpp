// The same input gives the same game, bit for bit, on every run and every machine:
// the benchmark demo played through the game alone, with no window, hashes every
// tick's state into one value that is pinned here. A change that moves any number of
// any tick shows as a new value; one that means to (a new field in the hash, a
// deliberate change of the rules) pins the new value in the same commit.
//
// A game keeps all it needs in itself: two games in one process, ticked in turn,
// each play exactly as they do alone.

#include <gtest/gtest.h>

#include <cinttypes>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Demo.h"
#include "GameFixture.h"
#include "TraceWriter.h"

namespace {

/// The hash of all 2000 ticks of bench/timedemo.demo.
constexpr std::uint64_t PinnedBenchmarkHash = 0x0d1952b1c3a5892d;

using Determinism = GameFixture;

/// Every tick of `demo` on `game`, hashed from the state before the first; `ticks`
/// counts them.
std::uint64_t PlayHashed(Game& game, const Demo& demo, unsigned long& ticks) {
    std::uint64_t hash = HashGameState(game);
    std::size_t next = 0;
    const std::vector<DemoEvent>& events = demo.Events();
    for (ticks = 0; ticks <= demo.LastFrame(); ++ticks) {
        for (; next < events.size() && events[next].frame <= ticks; ++next)
            game.OnInput(events[next].event);
        game.Tick();
        hash = HashGameState(game, hash);
    }
    return hash;
}

std::string Hex(std::uint64_t hash) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, hash);
    return text;
}

TEST_F(Determinism, TheBenchmarkDemoPlaysToThePinnedHash) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Load(RINKVANE_SOURCE_DIR "/bench/timedemo.demo", error)) << error;
    unsigned long ticks = 0;
    const std::uint64_t hash = PlayHashed(*game, demo, ticks);
    EXPECT_EQ(game->PuckCount(), 4u) << "the demo plays with four pucks";
    EXPECT_EQ(ticks, 2000u);
    EXPECT_EQ(hash, PinnedBenchmarkHash) << "the benchmark demo now hashes to " << Hex(hash);
}

/// The benchmark demo played against the easy and the hard computer: demos of every
/// version name these levels, and each must replay as it was recorded, so their rules
/// are pinned as normal's is.
TEST_F(Determinism, TheBenchmarkDemoPlaysToThePinnedHashAgainstEasyAndHard) {
    struct Pin {
        ComputerLevel level;
        std::uint64_t hash;
    };
    const Pin pins[] = {{ComputerLevel::Easy, 0xc95af506525674ef}, {ComputerLevel::Hard, 0x6aef1a7c35e62700}};
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Load(RINKVANE_SOURCE_DIR "/bench/timedemo.demo", error)) << error;
    for (const Pin& pin : pins) {
        Game game{DataFolder(ShippedDataFolder())};
        game.SetComputerLevel(pin.level);
        game.Start();
        unsigned long ticks = 0;
        const std::uint64_t hash = PlayHashed(game, demo, ticks);
        EXPECT_EQ(hash, pin.hash) << ComputerLevelName(pin.level) << " now hashes to " << Hex(hash);
    }
}

/// A game of its own playing a demo, tick by tick, as a headless run does.
class DemoPlay {
public:
    explicit DemoPlay(const std::string& path) : m_game(DataFolder(ShippedDataFolder())) {
        std::string error;
        m_loaded = m_demo.Load(path, error);
        EXPECT_TRUE(m_loaded) << error;
        m_game.Start();
    }

    /// The events due, one tick, and the trace line after it.
    std::string Tick() {
        const std::vector<DemoEvent>& events = m_demo.Events();
        for (; m_next < events.size() && events[m_next].frame <= m_ticks; ++m_next)
            m_game.OnInput(events[m_next].event);
        m_game.Tick();
        ++m_ticks;
        return TraceWriter::Line(m_ticks, m_game, 0.0f);
    }

    bool Loaded() const { return m_loaded; }
    const Game& TheGame() const { return m_game; }

private:
    Game m_game;
    Demo m_demo;
    bool m_loaded = false;
    std::size_t m_next = 0;
    unsigned long m_ticks = 0;
};

/// The first tick whose lines differ, from 1; 0 when the two traces are alike.
std::size_t FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return i + 1;
    return a.size() == b.size() ? 0 : std::min(a.size(), b.size()) + 1;
}

TEST_F(Determinism, TwoGamesTickedInTurnEachPlayAsAlone) {
    // Both demos score goals, which park pucks at each game's own parking slot, and
    // move the pointer, which each game's own mouse position follows.
    const std::string paths[2] = {RINKVANE_SOURCE_DIR "/tests/e2e/demos/match.demo",
                                  RINKVANE_SOURCE_DIR "/bench/timedemo.demo"};
    constexpr int Ticks = 2000;
    std::vector<std::string> alone[2];
    for (int i = 0; i < 2; ++i) {
        DemoPlay play(paths[i]);
        ASSERT_TRUE(play.Loaded());
        for (int tick = 0; tick < Ticks; ++tick)
            alone[i].push_back(play.Tick());
        EXPECT_GT(play.TheGame().ParkingSlot(), 20.0f) << paths[i] << " parks no puck";
    }
    ASSERT_NE(FirstDifference(alone[0], alone[1]), 0u);

    DemoPlay first(paths[0]);
    DemoPlay second(paths[1]);
    std::vector<std::string> together[2];
    for (int tick = 0; tick < Ticks; ++tick) {
        together[0].push_back(first.Tick());
        together[1].push_back(second.Tick());
    }
    for (int i = 0; i < 2; ++i) {
        const std::size_t tick = FirstDifference(together[i], alone[i]);
        EXPECT_EQ(tick, 0u) << paths[i] << " strays at tick " << tick << " beside the other game:\n"
                            << together[i][tick - 1] << "\nalone:\n"
                            << alone[i][tick - 1];
    }
}

} // namespace
