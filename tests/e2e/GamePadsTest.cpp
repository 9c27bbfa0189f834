// Game controllers as a demo keeps them: the controllers' lines play through the real
// program as they would have been played live, and a recording keeps them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Files.h"
#include "GameRun.h"

namespace {

/// The first controller chooses Start in the menu and starts play, fires both its
/// flippers; the second plugged in makes two players and fires the far end's far
/// flipper; then the first is pulled out.
const char* const PadDemo = "rinkvane-demo 8 players=1 computer=normal sound=off volume=10 rules=open "
                            "focus-pause=off fullscreen=off\n"
                            "0 pad 0 connected 1\n"
                            "2 pad 0 dpup 1\n"
                            "3 pad 0 dpup 0\n"
                            "4 pad 0 a 1\n"
                            "5 pad 0 a 0\n"
                            "10 pad 0 leftshoulder 1\n"
                            "30 pad 0 righttrigger 1\n"
                            "30 pad 0 leftshoulder 0\n"
                            "50 pad 1 connected 1\n"
                            "55 pad 1 rightshoulder 1\n"
                            "70 pad 0 connected 0\n";

/// The first tick whose line satisfies `holds`; 0 for none.
template <typename Holds> unsigned long FirstTick(const std::vector<nlohmann::json>& trace, Holds holds) {
    for (const nlohmann::json& line : trace)
        if (holds(line))
            return line["frame"].get<unsigned long>();
    return 0;
}

TEST(PadDemo, PlaysTheControllersInputAtItsTicksAndARecordingKeepsIt) {
    GameRun game;
    ASSERT_TRUE(WriteFileBytes(game.Path("pads.demo"), PadDemo));
    ASSERT_EQ(game.Run({"--headless", "--play", game.Path("pads.demo"), "--trace", game.Path("t.jsonl"),
                        "--record", game.Path("again.demo")}),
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
    std::vector<std::string> recorded;
    for (const std::string& line : Lines(ReadFileBytes(game.Path("again.demo"))))
        if (line.rfind('#', 0) != 0)
            recorded.push_back(line);
    EXPECT_EQ(recorded, Lines(PadDemo));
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
