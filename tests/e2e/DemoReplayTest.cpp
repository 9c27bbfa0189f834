// A session recorded from real input replays to the same state, frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Files.h"
#include "GameRun.h"

namespace {

/// A live run recorded from real input and its replay.
class DemoReplay : public ::testing::Test {
protected:
    static constexpr std::size_t Frames = 400;

    /// Records `options` live for 400 frames at 100 ticks a second, with each of
    /// `inputs` sent through xdotool over the window, the pointer in the view; then
    /// plays the demo with nothing but --play and requires the same trace, frame by
    /// frame. Leaves the demo's text and the played trace.
    void RecordAndReplay(std::vector<std::string> options, const std::vector<std::string>& inputs) {
        REQUIRE_DISPLAY();
        const std::string demo = m_live.Path("session.demo");
        options.insert(options.end(), {"--record", demo, "--trace", m_live.Path("live.jsonl"), "--frames",
                                       std::to_string(Frames), "--fps", "100"});
        m_live.Start(options);
        const unsigned long window = m_live.FindWindow();
        ASSERT_NE(window, 0u) << m_live.Stderr();
        const std::string id = std::to_string(window);
        // The window shows before the first tick, the more so in a slow build: input
        // sent before it would all land at once in that tick.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadFileBytes(m_live.Path("live.jsonl")).find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + id));
        ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 400 400"));
        for (const std::string& input : inputs)
            ASSERT_TRUE(GameRun::Xdotool(input)) << input;
        ASSERT_EQ(m_live.Wait(600), 0) << m_live.Stderr();
        m_demoText = ReadFileBytes(demo);

        ASSERT_EQ(m_replay.Run({"--play", demo, "--trace", m_replay.Path("replay.jsonl"), "--frames",
                                std::to_string(Frames)}),
                  0)
            << m_replay.Stderr();
        m_liveTrace = m_live.ReadTraceWithoutRate("live.jsonl");
        m_played = m_replay.ReadTraceWithoutRate("replay.jsonl");
        ASSERT_EQ(m_liveTrace.size(), Frames);
        ASSERT_EQ(m_played.size(), Frames);
        for (std::size_t i = 0; i < Frames; ++i)
            ASSERT_EQ(m_liveTrace[i], m_played[i]) << "first difference at frame " << i + 1;
    }

    GameRun m_live;
    GameRun m_replay;
    std::string m_demoText;
    std::vector<nlohmann::json> m_liveTrace;
    std::vector<nlohmann::json> m_played;
};

TEST_F(DemoReplay, RecordedRealInputReplaysToTheSameTrace) {
    ASSERT_NO_FATAL_FAILURE(
        RecordAndReplay({}, {"key b", "key l", "click 1", "mousedown 1 mousemove_relative 30 0 mouseup 1",
                             "click 3", "key a key z key 5"}));
    if (IsSkipped())
        return;
    // The session did something: play started and the view was dragged.
    EXPECT_TRUE(m_played.back()["gameStarted"].get<bool>());
    EXPECT_NE(m_played.back()["yaw"].get<double>(), 0.0);
}

/// Two players against nobody, recorded live: the demo keeps the choices, and a replay
/// that is given none starts from them and plays the same game.
TEST_F(DemoReplay, ATwoPlayerRecordingKeepsItsChoicesAndReplaysToTheSameTrace) {
    ASSERT_NO_FATAL_FAILURE(
        RecordAndReplay({"--players", "2", "--computer", "hard"}, {"key b", "key q", "click 1", "key w"}));
    if (IsSkipped())
        return;
    EXPECT_EQ(m_demoText.substr(0, m_demoText.find('\n')),
              "rinkvane-demo 9 players=2 computer=hard sound=on volume=10 rules=match focus-pause=on "
              "fullscreen=off network=off");
    EXPECT_EQ(m_played.back()["rules"], "match") << "a new player plays match rules";
    EXPECT_EQ(m_played.back()["playerCount"], 2);
    EXPECT_EQ(m_played.back()["computer"], "hard");
    // Q played the computer's end: its near-side flipper ran a stroke.
    EXPECT_TRUE(std::any_of(m_played.begin(), m_played.end(),
                            [](const nlohmann::json& l) { return l["strokeAngle"][1].get<double>() > 0.0; }));
}

/// The start menu chosen on with its keys and with clicks on its items: the keys are
/// kept as keys, the clicks as the items they picked, and the replay shows the menu as
/// the run did.
TEST_F(DemoReplay, TheStartMenusInputReplaysToTheSameTrace) {
    int x = 0, rulesY = 0, startY = 0;
    MenuRowPoint(MenuRow::Rules, x, rulesY);
    MenuRowPoint(MenuRow::Start, x, startY);
    // From the pointer's place at 400, 400.
    const std::string toRules = std::to_string(x - 400) + " " + std::to_string(rulesY - 400);
    ASSERT_NO_FATAL_FAILURE(
        RecordAndReplay({}, {"key Down Right", "mousemove_relative -- " + toRules + " click 1",
                             "mousemove_relative -- 0 " + std::to_string(startY - rulesY) + " click 1",
                             "mousemove_relative -- " + std::to_string(400 - x) + " " +
                                 std::to_string(400 - startY) + " click 1"}));
    if (IsSkipped())
        return;
    EXPECT_NE(m_demoText.find(" menu pick rules\n"), std::string::npos) << m_demoText;
    EXPECT_NE(m_demoText.find(" menu pick start\n"), std::string::npos) << m_demoText;
    EXPECT_TRUE(m_played.front()["menuShown"].get<bool>());
    const nlohmann::json& last = m_played.back();
    EXPECT_EQ(last["computer"], "hard");
    EXPECT_EQ(last["rules"], "open");
    EXPECT_TRUE(last["gameStarted"].get<bool>());
    EXPECT_FALSE(last["menuShown"].get<bool>());
    // The last click, off the menu, fired the flipper.
    EXPECT_TRUE(std::any_of(m_played.begin(), m_played.end(),
                            [](const nlohmann::json& l) { return l["strokeAngle"][0].get<double>() > 0.0; }));
}

/// A choice the demo keeps, named again on the command line: another value is refused
/// with one line before anything is written, the same value plays. --mute is how the
/// replay is heard, not how it was played, and is never refused.
TEST(DemoChoices, AnotherValueOnTheCommandLineIsRefusedAndTheSameOnePlays) {
    REQUIRE_DISPLAY();
    GameRun game;
    const std::string normal = game.Path("normal.demo");
    const std::string hard = game.Path("hard.demo");
    ASSERT_TRUE(WriteFileBytes(normal, "rinkvane-demo 2 players=1 computer=normal\n0 key 66 1\n"));
    ASSERT_TRUE(
        WriteFileBytes(hard, "rinkvane-demo 3 players=2 computer=hard sound=off volume=4\n0 key 66 1\n"));
    const std::string trace = game.Path("t.jsonl");
    // Demos older than match rules were played by open ones, and older than focus
    // pausing by a game that never paused for the focus.
    const std::string normalChoices =
        normal + " was recorded with players=1 computer=normal rules=open focus-pause=off; ";
    const std::string hardChoices =
        hard + " was recorded with players=2 computer=hard rules=open focus-pause=off; ";
    const std::string leaveIt = " differs: leave it out to replay the demo";
    const struct {
        std::vector<std::string> args;
        /// The line on stderr; empty for a run that plays.
        std::string refusal;
    } rows[] = {
        {{"--headless", "--play", normal, "--computer", "hard"}, normalChoices + "--computer hard" + leaveIt},
        {{"--headless", "--play", normal, "--players", "2"}, normalChoices + "--players 2" + leaveIt},
        {{"--headless", "--play", hard, "--players", "2", "--computer", "easy"},
         hardChoices + "--computer easy" + leaveIt},
        {{"--timedemo", hard, "--frames", "3", "--players", "1"}, hardChoices + "--players 1" + leaveIt},
        {{"--headless", "--play", normal, "--rules", "match"}, normalChoices + "--rules match" + leaveIt},
        {{"--headless", "--play", hard, "--rules", "open"}, ""},
        {{"--headless", "--play", normal, "--computer", "normal", "--players", "1"}, ""},
        {{"--headless", "--play", normal, "--computer", "hard", "--computer", "normal"}, ""},
        {{"--timedemo", hard, "--frames", "3", "--players", "2", "--computer", "hard"}, ""},
        {{"--headless", "--play", hard, "--mute"}, ""},
        {{"--headless", "--play", normal, "--mute"}, ""},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"--trace", trace});
        std::string call;
        for (const std::string& arg : row.args)
            call += arg + " ";
        std::remove(trace.c_str());
        if (row.refusal.empty()) {
            EXPECT_EQ(game.Run(args), 0) << call << ": " << game.Stderr();
            EXPECT_EQ(game.Stderr(), "") << call;
            EXPECT_FALSE(game.ReadTrace("t.jsonl").empty()) << call;
        } else {
            EXPECT_EQ(game.Run(args), 2) << call;
            EXPECT_EQ(game.Stderr(), "rinkvane: " + row.refusal + "\n") << call;
            EXPECT_FALSE(std::ifstream(trace).good()) << call << ": refused before the trace is written";
        }
    }
}

/// Moves at the ends of what a demo can hold, with both buttons held: the drag's
/// differences do not fit an int, and the sanitized build would stop at an overflow.
/// The view turns and tilts by exactly what the differences make. By hand: the pointer
/// starts at (0, 0); x goes to -2147483648 (yaw -2147483648 * 0.5 = -1073741824, a
/// float exactly), then to 2147483647 (4294967295 * 0.5 = 2147483647.5 added in double
/// gives 1073741823.5, which as a float, 128 apart there, is 1073741824). The pitch,
/// in float: 10 + 2147483648 * 0.05f (107374184 after rounding, 8 apart) is
/// 107374192, then -4294967296 * 0.05f (-214748368, 16 apart) gives -107374176.
TEST_F(DemoReplay, MovesAtTheEndsOfAnIntDragTheViewWithoutOverflow) {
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
