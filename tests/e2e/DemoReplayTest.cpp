// A session recorded from real input replays to the same state, frame by frame.

#include <gtest/gtest.h>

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

} // namespace
