// A session recorded from real input replays to the same state, frame by frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "Files.h"
#include "GameRun.h"

namespace {

TEST(DemoReplay, RecordedRealInputReplaysToTheSameTrace) {
    REQUIRE_DISPLAY();
    GameRun game;
    const std::string demo = game.Path("session.demo");
    game.Start({"--record", demo, "--trace", game.Path("live.jsonl"), "--frames", "400", "--fps", "100"});
    const unsigned long window = game.FindWindow();
    ASSERT_NE(window, 0u) << game.Stderr();
    const std::string id = std::to_string(window);
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + id));
    ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 400 400"));
    ASSERT_TRUE(GameRun::Xdotool("key b"));
    ASSERT_TRUE(GameRun::Xdotool("key l"));
    ASSERT_TRUE(GameRun::Xdotool("click 1"));
    ASSERT_TRUE(GameRun::Xdotool("mousedown 1 mousemove_relative 30 0 mouseup 1"));
    ASSERT_TRUE(GameRun::Xdotool("click 3"));
    ASSERT_TRUE(GameRun::Xdotool("key a key z key 5"));
    ASSERT_EQ(game.Wait(600), 0) << game.Stderr();

    GameRun replay;
    ASSERT_EQ(replay.Run({"--play", demo, "--trace", replay.Path("replay.jsonl"), "--frames", "400"}), 0)
        << replay.Stderr();

    const auto live = game.ReadTraceWithoutRate("live.jsonl");
    const auto played = replay.ReadTraceWithoutRate("replay.jsonl");
    ASSERT_EQ(live.size(), 400u);
    ASSERT_EQ(played.size(), 400u);
    for (std::size_t i = 0; i < live.size(); ++i)
        ASSERT_EQ(live[i], played[i]) << "first difference at frame " << i + 1;
    // The session did something: play started and the view was dragged.
    EXPECT_TRUE(live.back()["gameStarted"].get<bool>());
    EXPECT_NE(live.back()["yaw"].get<double>(), 0.0);
}

/// Two players against nobody, recorded live: the demo keeps the choices, and a replay
/// that is given none starts from them and plays the same game.
TEST(DemoReplay, ATwoPlayerRecordingKeepsItsChoicesAndReplaysToTheSameTrace) {
    REQUIRE_DISPLAY();
    GameRun game;
    const std::string demo = game.Path("two.demo");
    game.Start({"--players", "2", "--computer", "hard", "--record", demo, "--trace", game.Path("live.jsonl"),
                "--frames", "400", "--fps", "100"});
    const unsigned long window = game.FindWindow();
    ASSERT_NE(window, 0u) << game.Stderr();
    const std::string id = std::to_string(window);
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + id));
    ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 400 400"));
    ASSERT_TRUE(GameRun::Xdotool("key b"));
    ASSERT_TRUE(GameRun::Xdotool("key q"));
    ASSERT_TRUE(GameRun::Xdotool("click 1"));
    ASSERT_TRUE(GameRun::Xdotool("key w"));
    ASSERT_EQ(game.Wait(600), 0) << game.Stderr();
    const std::string text = ReadFileBytes(demo);
    EXPECT_EQ(text.substr(0, text.find('\n')), "rinkvane-demo 2 players=2 computer=hard");

    GameRun replay;
    ASSERT_EQ(replay.Run({"--play", demo, "--trace", replay.Path("replay.jsonl"), "--frames", "400"}), 0)
        << replay.Stderr();
    const auto live = game.ReadTraceWithoutRate("live.jsonl");
    const auto played = replay.ReadTraceWithoutRate("replay.jsonl");
    ASSERT_EQ(live.size(), 400u);
    ASSERT_EQ(played.size(), 400u);
    for (std::size_t i = 0; i < live.size(); ++i)
        ASSERT_EQ(live[i], played[i]) << "first difference at frame " << i + 1;
    EXPECT_EQ(played.back()["playerCount"], 2);
    EXPECT_EQ(played.back()["computer"], "hard");
    // Q played the computer's end: its near-side flipper ran a stroke.
    EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                            [](const nlohmann::json& l) { return l["strokeAngle"][1].get<double>() > 0.0; }));
}

/// Moves at the ends of what a demo can hold, with both buttons held: the drag's
/// differences do not fit an int, and the sanitized build would stop at an overflow.
/// The view turns and tilts by exactly what the differences make. By hand: the pointer
/// starts at (0, 0); x goes to -2147483648 (yaw -2147483648 * 0.5 = -1073741824, a
/// float exactly), then to 2147483647 (4294967295 * 0.5 = 2147483647.5 added in double
/// gives 1073741823.5, which as a float, 128 apart there, is 1073741824). The pitch,
/// in float: 10 + 2147483648 * 0.05f (107374184 after rounding, 8 apart) is
/// 107374192, then -4294967296 * 0.05f (-214748368, 16 apart) gives -107374176.
TEST(DemoReplay, MovesAtTheEndsOfAnIntDragTheViewWithoutOverflow) {
    REQUIRE_DISPLAY();
    GameRun game;
    ASSERT_TRUE(WriteFileBytes(game.Path("extreme.demo"), "rinkvane-demo 1\n"
                                                          "1 button 0 1\n1 button 2 1\n"
                                                          "2 move -2147483648 -2147483648\n"
                                                          "3 move 2147483647 2147483647\n"
                                                          "4 button 0 0\n4 button 2 0\n"));
    ASSERT_EQ(
        game.Run({"--play", game.Path("extreme.demo"), "--frames", "5", "--trace", game.Path("t.jsonl")},
                 GameRun::DataDir(), 120),
        0)
        << game.Stderr();
    const auto trace = game.ReadTrace("t.jsonl");
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[2]["yaw"].get<double>(), -1073741824.0);
    EXPECT_EQ(trace[2]["pitch"].get<double>(), 107374192.0);
    EXPECT_EQ(trace[3]["yaw"].get<double>(), 1073741824.0);
    EXPECT_EQ(trace[3]["pitch"].get<double>(), -107374176.0);
    EXPECT_EQ(trace[4]["yaw"].get<double>(), 1073741824.0);
}

} // namespace
