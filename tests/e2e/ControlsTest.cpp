// Real input through the X server (xdotool's XTEST path): what a player's keys and
// mouse do to the running game, read back from its trace and its screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "Files.h"
#include "GameRun.h"

namespace {

/// A game running at a steady pace with a trace, its window found and focused and
/// the pointer resting over the main view.
class LiveGame : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_DISPLAY(); }

    void Start(const std::vector<std::string>& extra = {}, int fps = 60) {
        std::vector<std::string> args = {"--fps", std::to_string(fps), "--trace", game.Path("trace.jsonl")};
        args.insert(args.end(), extra.begin(), extra.end());
        game.Start(args);
        window = game.FindWindow();
        ASSERT_NE(window, 0u) << game.Stderr();
        id = std::to_string(window);
        ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + id));
        ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 400 400"));
        // The pointer's arrival is in the trace: the game runs and has the pointer.
        ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["lastMouse"][0].get<int>() == 400; }));
    }

    /// Lets a few frames pass so the last input shows in the trace.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

    /// Waits until the trace so far satisfies `done`; false after three minutes.
    bool WaitForTrace(const std::function<bool(const std::vector<nlohmann::json>&)>& done) {
        return game.WaitForTrace("trace.jsonl", done);
    }

    /// Waits until the last traced frame satisfies `done`.
    bool WaitForLast(const std::function<bool(const nlohmann::json&)>& done) {
        return game.WaitForLastLine("trace.jsonl", done);
    }

    nlohmann::json Last() {
        auto trace = game.ReadTraceSoFar("trace.jsonl");
        return trace.empty() ? nlohmann::json() : trace.back();
    }

    /// The last whole line of a long trace, read from its end only, fast enough to
    /// follow a game in play; null while there is none.
    nlohmann::json LastOfLongTrace() {
        const std::string tail = ReadFileTail(game.Path("trace.jsonl"), 16384);
        const size_t end = tail.rfind('\n');
        if (end == std::string::npos)
            return nullptr;
        const size_t begin = tail.rfind('\n', end - 1);
        if (begin == std::string::npos)
            return nullptr;
        return nlohmann::json::parse(tail.substr(begin + 1, end - begin - 1), nullptr, false);
    }

    /// Ends the game with Escape as a key press and expects exit code 0.
    void Quit() {
        ASSERT_TRUE(GameRun::Xdotool("key Escape"));
        EXPECT_EQ(game.Wait(300), 0) << game.Stderr();
    }

    GameRun game;
    unsigned long window = 0;
    std::string id;
};

TEST_F(LiveGame, ClicksFireTheUsersFlippersAndBStartsPlay) {
    Start();
    // Before play starts no puck can touch a flipper, so each stroke runs whole.
    auto atRest = [](const nlohmann::json& line, int flipper) {
        const auto& f = line["flippers"][flipper];
        return !f["firing"].get<bool>() && !f["returning"].get<bool>();
    };
    ASSERT_TRUE(GameRun::Xdotool("click 1"));
    ASSERT_TRUE(
        WaitForLast([&](const nlohmann::json& l) { return l["strokeAngle"][0].get<double>() > 0.0; }));
    ASSERT_TRUE(WaitForLast([&](const nlohmann::json& l) { return atRest(l, 0); }));
    ASSERT_TRUE(GameRun::Xdotool("click 3"));
    ASSERT_TRUE(
        WaitForLast([&](const nlohmann::json& l) { return l["strokeAngle"][3].get<double>() > 0.0; }));
    ASSERT_TRUE(WaitForLast([&](const nlohmann::json& l) { return atRest(l, 3); }));
    EXPECT_FALSE(Last()["gameStarted"].get<bool>());
    ASSERT_TRUE(GameRun::Xdotool("key b"));
    EXPECT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["gameStarted"].get<bool>(); }));
    Quit();

    // Each stroke rises to its top of 75 degrees and comes back to rest. Flipper 4 is
    // drawn mirrored, so its field holds the negated angle; its accumulator does not.
    double top1 = 0, top4 = 0, low4 = 0;
    for (const auto& line : game.ReadTrace("trace.jsonl")) {
        top1 = std::max(top1, line["flippers"][0]["angle"].get<double>());
        low4 = std::min(low4, line["flippers"][3]["angle"].get<double>());
        top4 = std::max(top4, line["strokeAngle"][3].get<double>());
        EXPECT_EQ(line["flippers"][1]["angle"].get<double>(), 0.0) << "the computer's flippers stay at rest";
    }
    EXPECT_NEAR(top1, 75.0, 1e-3);
    EXPECT_NEAR(low4, -75.0, 1e-3);
    EXPECT_NEAR(top4, 75.0, 1e-3);
    const auto last = Last();
    EXPECT_EQ(last["flippers"][0]["angle"].get<double>(), 0.0);
    EXPECT_FALSE(last["flippers"][3]["firing"].get<bool>());
}

TEST_F(LiveGame, TwoPlayersTheSecondFiresTheLeftEndWithQAndWTheFirstWithTheMouse) {
    Start({"--players", "2"});
    EXPECT_EQ(Last()["playerCount"], 2);
    EXPECT_EQ(Last()["players"][0]["name"], "PLAYER 2");
    ASSERT_TRUE(GameRun::Xdotool("key b"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["gameStarted"].get<bool>(); }));
    // Each key fires the flipper on the second player's side, held or tapped.
    ASSERT_TRUE(GameRun::Xdotool("keydown q"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["strokeAngle"][1].get<double>() > 0.0; }));
    ASSERT_TRUE(GameRun::Xdotool("keyup q"));
    ASSERT_TRUE(GameRun::Xdotool("key w"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["strokeAngle"][2].get<double>() > 0.0; }));
    ASSERT_TRUE(GameRun::Xdotool("click 1"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["strokeAngle"][0].get<double>() > 0.0; }));
    // G gives the end back to the computer, and Q does nothing then.
    ASSERT_TRUE(GameRun::Xdotool("key g"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["playerCount"] == 1; }));
    EXPECT_EQ(Last()["players"][0]["name"], "COMPUTER");
    Quit();
}

TEST_F(LiveGame, TwoPlayersEachScoreAGoal) {
    // Two people at one machine, each firing a flipper when the puck comes near it: the
    // second player with Q and W, the first with the mouse. One side plays at a time,
    // the other leaves its end open, so each side's goal comes within a few serves
    // however the game's pace and the test's reactions happen to fall. The game runs
    // at 30 ticks a second so that the test, which sees the puck through the trace,
    // reacts within a few ticks as a person would.
    Start({"--players", "2"}, 30);
    ASSERT_TRUE(GameRun::Xdotool("key b"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["gameStarted"].get<bool>(); }));
    struct Flipper {
        int side; // the index of the side in the trace's players: 0 the second player
        int index;
        float x, z;
        const char* input;
    };
    const float pivot = 4.5f; // where the flippers' pivots stand on the board
    const Flipper flippers[] = {{0, 1, -pivot, pivot, "key q"},
                                {0, 2, -pivot, -pivot, "key w"},
                                {1, 0, pivot, pivot, "click 1"},
                                {1, 3, pivot, -pivot, "click 3"}};
    unsigned scores[2] = {0, 0};
    for (int attacker = 0; attacker < 2; ++attacker) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
        long servedAt = -1000;
        while (scores[attacker] == 0 && std::chrono::steady_clock::now() < deadline) {
            const nlohmann::json line = LastOfLongTrace();
            if (line.is_null() || line.is_discarded()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            for (int side = 0; side < 2; ++side)
                scores[side] = line["players"][side]["score"].get<unsigned>();
            const long tick = line["frame"].get<long>();
            const auto& puck = line["pucks"][0];
            // After a goal the puck is parked: serve another, once.
            if (puck["parked"].get<bool>()) {
                if (tick - servedAt > 30) {
                    ASSERT_TRUE(GameRun::Xdotool("key p"));
                    servedAt = tick;
                }
            } else {
                for (const Flipper& f : flippers) {
                    const auto& state = line["flippers"][f.index];
                    const float dx = puck["x"].get<float>() - f.x;
                    const float dz = puck["z"].get<float>() - f.z;
                    if (f.side == attacker && dx * dx + dz * dz < 3.0f * 3.0f &&
                        !state["firing"].get<bool>() && !state["returning"].get<bool>()) {
                        ASSERT_TRUE(GameRun::Xdotool(f.input));
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    Quit();
    EXPECT_GE(scores[0], 1u) << "the second player scores";
    EXPECT_GE(scores[1], 1u) << "the first player scores";
    // The sides are named for the players to the end.
    const auto trace = game.ReadTrace("trace.jsonl");
    const auto& last = trace.back();
    EXPECT_EQ(last["players"][0]["name"], "PLAYER 2");
    EXPECT_EQ(last["players"][1]["name"], "PLAYER 1");
    EXPECT_EQ(last["playerCount"], 2);
}

TEST_F(LiveGame, DragsTurnTheTableAndTiltTheScene) {
    Start();
    // Left drag 40 pixels right: half a degree a pixel.
    ASSERT_TRUE(GameRun::Xdotool("mousedown 1"));
    ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 440 400"));
    ASSERT_TRUE(GameRun::Xdotool("mouseup 1"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) {
        return l["lastMouse"][0].get<int>() == 440 && !l["leftButtonDown"].get<bool>();
    }));
    EXPECT_FLOAT_EQ(Last()["yaw"].get<float>(), 20.0f);
    // Right drag 40 pixels down the screen: y counts up from the bottom, so the
    // pitch rises by 40 * 0.05 = 2 degrees.
    ASSERT_TRUE(GameRun::Xdotool("mousedown 3"));
    ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 440 440"));
    ASSERT_TRUE(GameRun::Xdotool("mouseup 3"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) {
        return l["lastMouse"][1].get<int>() == 800 - 1 - 440 && !l["rightButtonDown"].get<bool>();
    }));
    EXPECT_NEAR(Last()["pitch"].get<double>(), 12.0, 1e-5);
    EXPECT_FLOAT_EQ(Last()["yaw"].get<float>(), 20.0f);
    Quit();
}

/// Before play the start menu shows at the lower left: a click on one of its items acts
/// on it and fires nothing, a click elsewhere fires a flipper as always, and the arrows
/// and Enter choose on it and start.
TEST_F(LiveGame, TheStartMenuTakesItsKeysAndTheClicksOnItsItemsAndNoOthers) {
    Start();
    ASSERT_TRUE(Last()["menuShown"].get<bool>());
    const auto clickOn = [&](MenuRow row) {
        int x = 0, y = 0;
        MenuRowPoint(row, x, y);
        return GameRun::Xdotool("mousemove --window " + id + " " + std::to_string(x) + " " +
                                std::to_string(y) + " click 1");
    };
    // The rules' item: match rules, a new player's, give way to open ones.
    ASSERT_TRUE(clickOn(MenuRow::Rules));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["rules"] == "open"; }));
    EXPECT_EQ(Last()["menuItem"], "rules");
    // The arrows: up to the level, on to hard; up to the players, two of them.
    ASSERT_TRUE(GameRun::Xdotool("key Up Right"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["computer"] == "hard"; }));
    ASSERT_TRUE(GameRun::Xdotool("key Up Left"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["playerCount"] == 2; }));
    for (const auto& line : game.ReadTraceSoFar("trace.jsonl")) {
        EXPECT_FALSE(line["leftButtonDown"].get<bool>()) << "a click on an item is no button's";
        EXPECT_EQ(line["strokeAngle"][0].get<double>(), 0.0) << "and fires no flipper";
    }
    // Elsewhere the button fires the flipper, the menu still showing.
    ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 400 400 click 1"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["strokeAngle"][0].get<double>() > 0.0; }));
    EXPECT_TRUE(Last()["menuShown"].get<bool>());
    // Up from the players wraps to Start, and Enter starts play.
    ASSERT_TRUE(GameRun::Xdotool("key Up Return"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["gameStarted"].get<bool>(); }));
    EXPECT_FALSE(Last()["menuShown"].get<bool>());
    EXPECT_EQ(Last()["menuItem"], "start");
    Quit();
}

TEST_F(LiveGame, FullScreenAndBack) {
    Start();
    ASSERT_TRUE(GameRun::Xdotool("key f"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return l["fullscreen"].get<bool>(); }));
    Settle();
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(GameRun::WindowGeometry(window, x, y, width, height));
    EXPECT_EQ(width, 1280); // the test display's size
    EXPECT_EQ(height, 1024);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(GameRun::Xdotool("key f"));
    ASSERT_TRUE(WaitForLast([](const nlohmann::json& l) { return !l["fullscreen"].get<bool>(); }));
    Settle();
    ASSERT_TRUE(GameRun::WindowGeometry(window, x, y, width, height));
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 800);
    Quit();
}

TEST(Wireframe, NDrawsPolygonsAsLines) {
    REQUIRE_DISPLAY();
    GameRun game;
    ASSERT_TRUE(WriteFileBytes(game.Path("n.demo"), "rinkvane-demo 1\n0 key 78 1\n0 key 78 0\n"));
    Picture solid, wire;
    ASSERT_TRUE(game.Screenshot({}, 220, "solid.png", solid));
    ASSERT_TRUE(game.Screenshot({"--play", game.Path("n.demo")}, 220, "wire.png", wire));
    // The stand and the board fill the lower middle of the main view when solid; as
    // lines most of that area shows the black behind them.
    const int solidLit = solid.Lit(250, 450, 550, 800);
    const int wireLit = wire.Lit(250, 450, 550, 800);
    EXPECT_GT(solidLit, 60000);
    EXPECT_LT(wireLit, solidLit / 2);
}

} // namespace
