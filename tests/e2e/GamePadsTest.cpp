// Game controllers as a demo keeps them: the controllers' lines play through the real
// program as they would have been played live, and a recording keeps them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Files.h"
#include "GameRun.h"

namespace {

/// The demo of the controllers' lines (its comments say what they do).
std::string PadDemo() {
    return GameRun::SourceDir() + "/tests/e2e/demos/pads.demo";
}

/// Its event lines, as a recording writes them.
std::vector<std::string> EventLines(const std::string& demo) {
    std::vector<std::string> lines = Lines(ReadFileBytes(demo));
    lines.erase(lines.begin());
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.empty() || line[0] == '#'; }),
                lines.end());
    return lines;
}

/// The first tick whose line satisfies `holds`; 0 for none.
template <typename Holds> unsigned long FirstTick(const std::vector<nlohmann::json>& trace, Holds holds) {
    for (const nlohmann::json& line : trace)
        if (holds(line))
            return line["frame"].get<unsigned long>();
    return 0;
}

TEST(PadDemo, PlaysTheControllersInputAtItsTicksAndARecordingKeepsIt) {
    GameRun game;
    ASSERT_EQ(game.Run({"--headless", "--play", PadDemo(), "--trace", game.Path("t.jsonl"), "--record",
                        game.Path("again.demo")}),
              0)
        << game.Stderr();
    const std::vector<nlohmann::json> trace = game.ReadTraceWithoutRate("t.jsonl");
    ASSERT_EQ(trace.size(), 71u) << "one tick past the last event";
    auto fires = [](int flipper) {
        return [flipper](const nlohmann::json& l) { return l["flippers"][flipper]["firing"].get<bool>(); };
    };
    EXPECT_EQ(FirstTick(trace, [](const nlohmann::json& l) { return l["menuItem"] == "start"; }), 3u)
        << "D-pad up from the first item comes round to Start";
    EXPECT_EQ(FirstTick(trace, [](const nlohmann::json& l) { return l["gameStarted"].get<bool>(); }), 5u)
        << "A on Start starts play";
    EXPECT_EQ(FirstTick(trace, fires(0)), 11u) << "the first pad's LB fires flipper 1";
    EXPECT_EQ(FirstTick(trace, fires(3)), 31u) << "its RT fires flipper 4";
    EXPECT_EQ(FirstTick(trace, [](const nlohmann::json& l) { return l["playerCount"] == 2; }), 51u)
        << "the second pad plugged in makes two players";
    EXPECT_EQ(FirstTick(trace, fires(1)), 0u) << "the second pad's LB was never pressed";
    EXPECT_EQ(FirstTick(trace, fires(2)), 56u) << "the second pad's RB fires flipper 3";
    EXPECT_EQ(FirstTick(trace, [](const nlohmann::json& l) { return l["paused"].get<bool>(); }), 71u)
        << "the first pad pulled out pauses";

    // The recording keeps each line as it was, and replays to the same trace.
    EXPECT_EQ(EventLines(game.Path("again.demo")), EventLines(PadDemo()));
    ASSERT_EQ(
        game.Run({"--headless", "--play", game.Path("again.demo"), "--trace", game.Path("again.jsonl")}), 0)
        << game.Stderr();
    EXPECT_EQ(game.ReadTraceWithoutRate("again.jsonl"), trace);
}

TEST(PadDemo, AnOlderDemoWithAControllersLineIsRefused) {
    GameRun game;
    ASSERT_TRUE(WriteFileBytes(game.Path("old.demo"),
                               "rinkvane-demo 7 players=1 computer=normal sound=off volume=10 "
                               "rules=open focus-pause=off fullscreen=off\n"
                               "0 pad 0 connected 1\n"));
    EXPECT_EQ(game.Run({"--headless", "--play", game.Path("old.demo")}), 2);
    EXPECT_NE(game.Stderr().find("old.demo:2: unknown event kind 'pad'"), std::string::npos) << game.Stderr();
}

} // namespace
