// A whole match from a recorded session: goals at both ends, a winner, the panel's
// lines, and the state staying sane with four pucks in play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <functional>
#include <utility>
#include <vector>

#include "Files.h"
#include "GameRun.h"
#include "RoomBox.h"

namespace {

std::string MatchDemo() {
    return GameRun::SourceDir() + "/tests/e2e/demos/match.demo";
}

/// Yellow text pixels in the panel on one row's line of text.
int YellowOnRow(const Picture& shot, int row) {
    const int baseline = PanelRowY(row);
    return shot.Count(800, baseline - 12, 1000, baseline + 3, 255, 255, 0, 70);
}

/// The panel's yellow lines every frame shows: dS, Velocity, FPS, both names and
/// scores; rows 5, 1 and 0 stay empty, and so does row -6 while USER has not won.
void ExpectPanelLines(const Picture& shot) {
    for (int row : {4, 3, 2, -1, -2, -4, -5})
        EXPECT_GT(YellowOnRow(shot, row), 40) << "row " << row;
    for (int row : {5, 1, 0, -6})
        EXPECT_EQ(YellowOnRow(shot, row), 0) << "row " << row << " stays empty";
}

TEST(Match, RecordedSessionReplaysToTheSameGoalsAndShowsTheWinner) {
    REQUIRE_DISPLAY();
    GameRun game;
    Picture won;
    ASSERT_TRUE(
        game.Screenshot({"--play", MatchDemo(), "--trace", game.Path("t.jsonl")}, 1500, "won.png", won));
    const auto trace = game.ReadTrace("t.jsonl");
    ASSERT_EQ(trace.size(), 1500u);
    // The goals the recorded session scored, frame by frame: (computer, user).
    const std::vector<std::pair<int, std::pair<unsigned, unsigned>>> recorded = {
        {220, {0, 1}}, {394, {1, 1}}, {538, {2, 1}}, {619, {2, 2}},
        {634, {3, 2}}, {687, {4, 2}}, {957, {5, 2}}, {1304, {5, 3}}};
    std::vector<std::pair<int, std::pair<unsigned, unsigned>>> goals;
    std::pair<unsigned, unsigned> last = {0, 0};
    for (const auto& line : trace) {
        const std::pair<unsigned, unsigned> score = {line["players"][0]["score"].get<unsigned>(),
                                                     line["players"][1]["score"].get<unsigned>()};
        if (score != last)
            goals.push_back({line["frame"].get<int>(), score});
        last = score;
    }
    EXPECT_EQ(goals, recorded);
    // The panel raises the winner flag in the frame of the fifth point, after drawing.
    EXPECT_FALSE(trace[955]["players"][0]["won"].get<bool>());
    EXPECT_TRUE(trace[956]["players"][0]["won"].get<bool>());
    EXPECT_FALSE(trace.back()["players"][1]["won"].get<bool>());

    ExpectPanelLines(won);
    EXPECT_GT(YellowOnRow(won, -3), 60) << "COMPUTER Wins. Reset! (R)";
}

TEST(Match, PanelAtTheStartHasNoWinnerLine) {
    REQUIRE_DISPLAY();
    GameRun game;
    Picture start;
    ASSERT_TRUE(game.Screenshot({}, 3, "start.png", start));
    ExpectPanelLines(start);
    EXPECT_EQ(YellowOnRow(start, -3), 0);
}

// Played headless: the ticks are the same with a window or without (the tick tests
// hold them to that), and 2000 of them take a moment instead of a minute.
TEST(Match, FourPucksFor2000FramesStayFiniteAndInTheRoom) {
    GameRun game;
    std::string demo = "rinkvane-demo 1\n0 key 66 1\n0 key 76 1\n0 key 76 1\n0 key 76 1\n";
    for (int f = 50; f < 2000; f += 90) {
        const std::string press = std::to_string(f);
        const std::string other = std::to_string(f + 45);
        demo += press + " button 0 1\n" + press + " button 0 0\n" + other + " button 2 1\n" + other +
                " button 2 0\n";
    }
    ASSERT_TRUE(WriteFileBytes(game.Path("four.demo"), demo));
    ASSERT_EQ(game.Run({"--headless", "--play", game.Path("four.demo"), "--frames", "2000", "--trace",
                        game.Path("t.jsonl")}),
              0)
        << game.Stderr();

    const SceneGeometry scene(GameRun::DataDir());
    ASSERT_GT(scene.RoomVertexCount(), 0u);
    const RoomBox room(scene);

    const auto trace = game.ReadTrace("t.jsonl");
    ASSERT_EQ(trace.size(), 2000u);
    int parked = 0;
    for (const auto& line : trace) {
        // A NaN or an infinity cannot be written as a JSON number: it would read back
        // as null. Every number must be a finite number.
        std::function<void(const nlohmann::json&)> finite = [&](const nlohmann::json& v) {
            if (v.is_structured()) {
                for (const auto& item : v)
                    finite(item);
            } else {
                ASSERT_FALSE(v.is_null()) << "frame " << line["frame"];
                if (v.is_number_float()) {
                    ASSERT_TRUE(std::isfinite(v.get<double>())) << "frame " << line["frame"];
                }
            }
        };
        finite(line);
        ASSERT_EQ(line["puckCount"].get<int>(), 4);
        for (const auto& puck : line["pucks"]) {
            const double x = puck["x"].get<double>(), z = puck["z"].get<double>();
            ASSERT_LE(std::fabs(puck["step"].get<double>()), 1.0);
            if (puck["parked"].get<bool>()) {
                ++parked;
                continue;
            }
            ASSERT_TRUE(room.Contains(x, -1.5, z))
                << "frame " << line["frame"] << " puck at " << x << ", " << z;
        }
    }
    EXPECT_GT(parked, 0) << "some puck should have scored in 2000 frames";
}

} // namespace

namespace {

TEST(Match, TheComputerLevelChosenAtStartAndByDShowsInTraceAndPanel) {
    REQUIRE_DISPLAY();
    GameRun game;
    // A demo recorded against the hard computer; D at frame 10 steps it on to expert.
    ASSERT_TRUE(WriteFileBytes(game.Path("d.demo"),
                               "rinkvane-demo 2 players=1 computer=hard\n10 key 100 1\n10 key 100 0\n"));
    Picture expert;
    ASSERT_TRUE(game.Screenshot(
        {"--computer", "hard", "--play", game.Path("d.demo"), "--trace", game.Path("t.jsonl")}, 20,
        "expert.png", expert));
    const auto trace = game.ReadTrace("t.jsonl");
    ASSERT_EQ(trace.size(), 20u);
    EXPECT_EQ(trace[0]["computer"], "hard");
    EXPECT_EQ(trace[9]["computer"], "hard");
    EXPECT_EQ(trace[10]["computer"], "expert");
    EXPECT_EQ(trace[19]["computer"], "expert");
    EXPECT_GT(YellowOnRow(expert, 0), 40) << "the panel names a level other than normal";

    Picture normal;
    GameRun plain;
    ASSERT_TRUE(plain.Screenshot({"--trace", plain.Path("t.jsonl")}, 5, "normal.png", normal));
    EXPECT_EQ(plain.ReadTrace("t.jsonl").back()["computer"], "normal");
    EXPECT_EQ(YellowOnRow(normal, 0), 0) << "the usual level leaves the panel as it was";
}

/// Match rules through the real binary: B and nothing else against the normal computer,
/// and against the expert, headless. The serves come by themselves, the computer takes
/// the match 5 - 0, and from the win on the scores stand and nothing is served.
TEST(Match, ByMatchRulesTheComputerTakesAMatchFromAPlayerWhoOnlyPressesB) {
    for (const char* level : {"normal", "expert"}) {
        SCOPED_TRACE(level);
        GameRun game;
        ASSERT_TRUE(WriteFileBytes(game.Path("b.demo"), std::string("rinkvane-demo 5 players=1 computer=") +
                                                            level +
                                                            " sound=on volume=10 rules=match\n0 key 66 1\n"));
        ASSERT_EQ(game.Run({"--headless", "--play", game.Path("b.demo"), "--frames", "2500", "--trace",
                            game.Path("t.jsonl")}),
                  0)
            << game.Stderr();
        const auto trace = game.ReadTrace("t.jsonl");
        ASSERT_EQ(trace.size(), 2500u);
        EXPECT_EQ(trace.front()["rules"], "match");
        const auto won = std::find_if(trace.begin(), trace.end(),
                                      [](const nlohmann::json& line) { return line["matchWinner"] == 0; });
        ASSERT_NE(won, trace.end()) << "the computer wins within the run";
        const unsigned serves = (*won)["serves"].get<unsigned>();
        EXPECT_GE(serves, 5u);
        for (auto line = won; line != trace.end(); ++line) {
            ASSERT_EQ((*line)["players"][0]["score"], 5) << "frame " << (*line)["frame"];
            ASSERT_EQ((*line)["players"][1]["score"], 0) << "frame " << (*line)["frame"];
            ASSERT_EQ((*line)["serves"], serves) << "frame " << (*line)["frame"];
            ASSERT_EQ((*line)["serveCountdown"], 0) << "frame " << (*line)["frame"];
        }
    }
}

} // namespace
