// What a new player meets on the board and around it: the goal, serve and win lines,
// the rules in the help, Escape over the help, the view key after a drag, and a
// picture that keeps its shape in any window and fits the screen it opens on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "OwnXServer.h"
#include "ScreenLayout.h"

namespace {

std::string MatchDemo() {
    return GameRun::SourceDir() + "/tests/e2e/demos/match.demo";
}

/// Where the lines stand in the default view: centred, between the scoreboard and the
/// board's far edge, clear of the board's labels beside them. Top-first pixel rows.
constexpr int StackLeft = 200;
constexpr int StackRight = 540;
constexpr int StackTop = 280;
constexpr int StackBottom = 440;

int Yellow(const Picture& shot) {
    return shot.Count(StackLeft, StackTop, StackRight, StackBottom, 255, 255, 0, 40);
}
int Orange(const Picture& shot) {
    return shot.Count(StackLeft, StackTop, StackRight, StackBottom, 255, 153, 51, 40);
}
int White(const Picture& shot) {
    return shot.Count(StackLeft, StackTop, StackRight, StackBottom, 255, 255, 255, 30);
}
/// The backing: pixels darker than anything the lit room shows there.
int Dark(const Picture& shot) {
    return shot.Count(StackLeft, StackTop, StackRight, StackBottom, 20, 20, 20, 20);
}

/// Whether every puck in play is parked once play has started, at each trace line.
bool WaitingForServe(const nlohmann::json& line) {
    if (!line["gameStarted"].get<bool>())
        return false;
    const unsigned count = line["puckCount"].get<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
        if (!line["pucks"][i]["parked"].get<bool>())
            return false;
    }
    return true;
}

TEST(MatchLines, AGoalTheServeAndTheWinAreToldOnTheBoardWhileTheyHold) {
    REQUIRE_DISPLAY();
    GameRun game;
    // The recorded match: the user scores at tick 220, the computer its fifth point at
    // 957 and the user its third at 1304 (MatchTest holds these).
    ASSERT_EQ(
        game.Run({"--headless", "--play", MatchDemo(), "--frames", "1500", "--trace", game.Path("t.jsonl")}),
        0);
    const auto trace = game.ReadTrace("t.jsonl");
    ASSERT_EQ(trace.size(), 1500u);
    int serveTick = -1;
    int playTick = -1;
    for (const auto& line : trace) {
        const int tick = line["frame"].get<int>();
        if (tick > 400 && tick < 900 && serveTick < 0 && WaitingForServe(line) &&
            WaitingForServe(trace[tick - 2]))
            serveTick = tick;
        if (tick > 1100 && playTick < 0 && !WaitingForServe(line) && tick + 120 < 1304)
            playTick = tick;
    }

    Picture goal, goalGone, won, start;
    ASSERT_TRUE(game.Screenshot({"--play", MatchDemo()}, 230, "goal.png", goal));
    ASSERT_TRUE(game.Screenshot({"--play", MatchDemo()}, 350, "goal_gone.png", goalGone));
    ASSERT_TRUE(game.Screenshot({"--play", MatchDemo()}, 1200, "won.png", won));
    ASSERT_TRUE(game.Screenshot({}, 3, "start.png", start));
    EXPECT_GT(Yellow(goal), 100) << "GOAL! A point for USER";
    EXPECT_GT(Dark(goal), Dark(goalGone) + 2000) << "on a dark backing";
    EXPECT_EQ(Yellow(goalGone), 0) << "gone 120 ticks after the goal";
    EXPECT_GT(Orange(won), 100) << "COMPUTER WINS 5 - 2";
    EXPECT_GT(White(won), 60) << "New match: R, then P";
    EXPECT_EQ(Orange(start) + Yellow(start), 0);
    // The start prompt's help line may reach into the place, the serve line not.
    EXPECT_LT(White(start), 40) << "no serve line before play starts";

    if (serveTick > 0) {
        Picture serve;
        ASSERT_TRUE(game.Screenshot({"--play", MatchDemo()}, serveTick, "serve.png", serve));
        EXPECT_GT(White(serve), 100) << "P serves, at tick " << serveTick;
    } else {
        ADD_FAILURE() << "the match never waits for a serve";
    }
    if (playTick > 0) {
        Picture play;
        ASSERT_TRUE(game.Screenshot({"--play", MatchDemo()}, playTick, "play.png", play));
        // The computer's win still stands, and its line with it; no serve line under it.
        EXPECT_LT(White(play), White(won) + 40) << "a puck in play, tick " << playTick;
    }
}

/// Runs `demo` (its lines after the header) for `ticks` and loads the last picture.
Picture Shot(GameRun& run, const std::string& name, const std::string& demo, int ticks) {
    const std::string demoPath = run.Path(name + ".demo");
    std::ofstream(demoPath) << "rinkvane-demo 1\n" << demo;
    Picture picture;
    EXPECT_TRUE(run.Screenshot({"--play", demoPath}, ticks, name + ".png", picture)) << run.Stderr();
    return picture;
}

TEST(MatchLines, TheHelpTellsTheRulesAboveTheControlsAndTheStartScreenPointsAtIt) {
    REQUIRE_DISPLAY();
    GameRun run;
    const Picture help = Shot(run, "help", "0 key 72 1\n", 10);
    // The rules, in pale green, under the title and above the controls.
    const int rules = help.Count(0, 60, 800, 160, 153, 255, 153, 40);
    EXPECT_GT(rules, 300);
    const Picture start = Shot(run, "start", "", 10);
    EXPECT_EQ(start.Count(0, 60, 800, 160, 153, 255, 153, 40), 0);
}

/// A live game with its trace, focused for xdotool's keys and pointer.
class LiveGame {
public:
    explicit LiveGame(GameRun& run, std::vector<std::string> extra = {}) : m_run(run) {
        std::vector<std::string> args = {
            "--fps", "60", "--trace", run.Path("live.jsonl"), "--record", run.Path("live.demo")};
        args.insert(args.end(), extra.begin(), extra.end());
        run.Start(args);
        window = run.FindWindow();
        if (window != 0)
            GameRun::Xdotool("windowfocus --sync " + std::to_string(window));
    }
    void Key(const std::string& key) {
        GameRun::Xdotool("key " + key);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    /// Waits until the last traced tick satisfies `done`, so that the next input falls
    /// in a later tick: a stalled frame takes keys pressed far apart in one tick.
    bool WaitForLast(const std::function<bool(const nlohmann::json&)>& done) {
        return m_run.WaitForLastLine("live.jsonl", done, 60);
    }
    unsigned long window = 0;

private:
    GameRun& m_run;
};

TEST(MatchLines, EscapeOverTheHelpClosesItAndAgainQuits) {
    REQUIRE_DISPLAY();
    GameRun run;
    LiveGame live(run);
    ASSERT_NE(live.window, 0u) << run.Stderr();
    const auto helpShown = [](const nlohmann::json& line) { return line["helpShown"].get<bool>(); };
    live.Key("h");
    ASSERT_TRUE(live.WaitForLast(helpShown)) << run.Stderr();
    live.Key("Escape");
    ASSERT_TRUE(live.WaitForLast([&](const nlohmann::json& line) { return !helpShown(line); }))
        << run.Stderr();
    live.Key("Escape");
    ASSERT_EQ(run.Wait(60), 0) << run.Stderr();
    const auto trace = run.ReadTrace("live.jsonl");
    ASSERT_FALSE(trace.empty());
    bool shown = false;
    for (const auto& line : trace)
        shown = shown || line["helpShown"].get<bool>();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(trace.back()["helpShown"].get<bool>()) << "the first Escape closed the help";
}

TEST(MatchLines, OPutsTheViewBackAfterADragAndReplaysSo) {
    REQUIRE_DISPLAY();
    GameRun run;
    LiveGame live(run);
    ASSERT_NE(live.window, 0u) << run.Stderr();
    const std::string w = std::to_string(live.window);
    ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + w + " 300 400"));
    ASSERT_TRUE(GameRun::Xdotool("mousedown 1"));
    ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + w + " 500 400"));
    ASSERT_TRUE(GameRun::Xdotool("mouseup 1"));
    ASSERT_TRUE(live.WaitForLast([](const nlohmann::json& line) { return line["yaw"].get<float>() != 0.0f; }))
        << run.Stderr();
    live.Key("a");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    live.Key("o");
    live.Key("Escape");
    ASSERT_EQ(run.Wait(60), 0) << run.Stderr();
    const auto trace = run.ReadTrace("live.jsonl");
    ASSERT_FALSE(trace.empty());
    bool turned = false;
    for (const auto& line : trace)
        turned = turned || line["yaw"].get<float>() != 0.0f;
    EXPECT_TRUE(turned) << "the drag turned the table";
    EXPECT_EQ(trace.back()["yaw"].get<float>(), 0.0f);
    EXPECT_EQ(trace.back()["pitch"].get<float>(), 10.0f);
    EXPECT_EQ(trace.back()["viewZ"].get<float>(), 0.0f);

    // The recording plays back to the same game.
    GameRun replay;
    ASSERT_EQ(replay.Run({"--headless", "--play", run.Path("live.demo"), "--trace", replay.Path("r.jsonl")}),
              0);
    const auto replayed = replay.ReadTraceWithoutRate("r.jsonl");
    ASSERT_FALSE(replayed.empty());
    EXPECT_EQ(replayed.back()["yaw"].get<float>(), 0.0f);
    EXPECT_EQ(run.ReadTraceWithoutRate("live.jsonl")[replayed.size() - 1], replayed.back());
}

/// Width over height of the board's centre circle seen from straight above: the
/// blue pixels near the view's centre, from a view tilted to 90 degrees.
double CentreCircleShape(const Picture& shot, int viewWidth) {
    const int cx = viewWidth / 2;
    const int cy = shot.height / 2;
    int left = shot.width, right = -1, top = shot.height, bottom = -1;
    const int reach = shot.height / 12;
    for (int y = cy - reach; y < cy + reach; ++y) {
        for (int x = cx - reach; x < cx + reach; ++x) {
            const unsigned char* p = shot.At(x, y);
            if (p[2] > 140 && p[0] < 110 && p[2] > p[1] + 30) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left || bottom < top)
        return 0.0;
    return static_cast<double>(right - left + 1) / (bottom - top + 1);
}

/// From straight above: the right-button drag tilts by 0.05 degree a pixel, so 1600
/// pixels downward take the tilt from 10 to 90 degrees.
const char* TopView = "0 move 100 2000\n0 button 2 1\n0 move 100 400\n0 button 2 0\n";

TEST(MatchLines, TheCentreCircleStaysRoundInAWideAndAResizedWindow) {
    REQUIRE_DISPLAY();
    GameRun run;
    const Picture square = Shot(run, "square", TopView, 300);
    const double squareShape = CentreCircleShape(square, 800);
    ASSERT_GT(squareShape, 0.0) << "no centre circle in the default view";

    // A wide window: a full-screen one on a 16:9 screen (a small one: the shape is the
    // same, and a frame costs less than at 1920 by 1080), and a resize to 1200 by 400.
    for (const char* size : {"1280x720x24", "1200x400x24"}) {
        OwnXServer server({}, size);
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        const char* display = std::getenv("DISPLAY");
        const std::string saved = display ? display : "";
        setenv("DISPLAY", server.Display().c_str(), 1);
        GameRun wide;
        const std::string demo = wide.Path("wide.demo");
        const bool fullScreen = std::string(size) == "1280x720x24";
        std::ofstream(demo) << "rinkvane-demo 1\n" << TopView << (fullScreen ? "0 key 70 1\n" : "");
        wide.Start({"--play", demo, "--fps", "60", "--frames", "300", "--screenshot", wide.Path("wide.png")});
        const unsigned long window = wide.FindWindow();
        if (!fullScreen && window != 0)
            GameRun::Xdotool("windowsize --sync " + std::to_string(window) + " 1200 400");
        EXPECT_EQ(wide.Wait(120), 0) << wide.Stderr();
        setenv("DISPLAY", saved.c_str(), 1);
        Picture shot;
        ASSERT_TRUE(shot.Load(wide.Path("wide.png"))) << size;
        const double shape = CentreCircleShape(shot, ScreenLayout(shot.width, shot.height).viewWidth);
        EXPECT_NEAR(shape, squareShape, 0.15 * squareShape)
            << size << ": " << shot.width << "x" << shot.height;
    }
}

TEST(MatchLines, AWindowOnALaptopScreenFitsItInTheSameShape) {
    REQUIRE_DISPLAY();
    OwnXServer server({}, "1366x768x24");
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", server.Display().c_str(), 1);
    GameRun game;
    game.Start({"--fps", "60"});
    const unsigned long window = game.FindWindow();
    int x = 0, y = 0, width = 0, height = 0;
    const bool found = window != 0 && GameRun::WindowGeometry(window, x, y, width, height);
    if (window != 0)
        GameRun::CloseWindow(window);
    EXPECT_EQ(game.Wait(60), 0) << game.Stderr();
    setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_TRUE(found);
    // 768 less 80 for the bars: 688 high, and 1000 * 688 / 800 = 860 wide.
    EXPECT_EQ(height, 688);
    EXPECT_EQ(width, 860);
}

} // namespace

namespace {

/// A window's first second of match rules, full screen on a screen of its own.
struct ServePicture {
    Picture shot;
    /// Columns from the leftmost to the rightmost of the scoreboard's white ink.
    int inkWidth = 0;
    /// Rows from the top in the scoreboard's colour down the view's left edge.
    int band = 0;
    /// The first row under the band where the serve count's backing shows; -1 for none.
    int backingTop = -1;
};

ServePicture ServeAt(const char* screen) {
    ServePicture serve;
    OwnXServer server({}, screen);
    if (server.Display().empty()) {
        ADD_FAILURE() << "Xvfb did not start";
        return serve;
    }
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", server.Display().c_str(), 1);
    GameRun run;
    // F fills the screen; B starts the match, whose first serve is counted down over
    // the board.
    const std::string demo = run.Path("serve.demo");
    std::ofstream(demo) << "rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match "
                           "focus-pause=off\n0 key 70 1\n0 key 66 1\n";
    const bool shot = run.Screenshot({"--play", demo, "--fps", "60"}, 40, "serve.png", serve.shot);
    setenv("DISPLAY", saved.c_str(), 1);
    if (!shot) {
        ADD_FAILURE() << "no picture at " << screen << ": " << run.Stderr();
        return serve;
    }
    const ScreenLayout layout(serve.shot.width, serve.shot.height);
    // The scoreboard's and the backing's colour: dark blue-grey.
    while (serve.band < serve.shot.height &&
           serve.shot.Count(1, serve.band, 2, serve.band + 1, 10, 13, 25, 6) == 1)
        ++serve.band;
    int left = serve.shot.width, right = -1;
    for (int y = 0; y < serve.band; ++y) {
        for (int x = 0; x < layout.viewWidth; ++x) {
            if (serve.shot.Count(x, y, x + 1, y + 1, 255, 255, 255, 40) == 1) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    serve.inkWidth = right >= left ? right - left + 1 : 0;
    for (int y = serve.band; y < serve.shot.height && serve.backingTop < 0; ++y) {
        if (serve.shot.Count(layout.viewWidth / 3, y, layout.viewWidth * 2 / 3, y + 1, 10, 13, 25, 6) >
            layout.viewWidth / 6)
            serve.backingTop = y;
    }
    return serve;
}

TEST(MatchLines, TextGrowsWithTheWindowAndNothingOverlapsDownToTheSmallestWindow) {
    REQUIRE_DISPLAY();
    const ServePicture designed = ServeAt("1000x800x24");
    ASSERT_GT(designed.inkWidth, 100) << "no scores at 1000x800";
    EXPECT_NEAR(designed.band, ScreenLayout(1000, 800).scoreboardHeight, 1);
    // Full screen on a 16:9 screen, a laptop's, the smallest window asked for, and a
    // narrow one, where the panel folds away and the text shrinks with the width.
    for (const char* screen : {"1920x1080x24", "1366x768x24", "480x360x24", "400x800x24"}) {
        const ServePicture serve = ServeAt(screen);
        const ScreenLayout layout(serve.shot.width, serve.shot.height);
        SCOPED_TRACE(testing::Message() << serve.shot.width << "x" << serve.shot.height);
        // The scores' ink, and the scoreboard's band, as much larger as the text.
        const double ratio = static_cast<double>(serve.inkWidth) / designed.inkWidth;
        EXPECT_NEAR(ratio, layout.textScale, 0.1 * layout.textScale);
        EXPECT_NEAR(serve.band, layout.scoreboardHeight, 1);
        // The serve count under the scoreboard and the pause banner's place.
        EXPECT_GE(serve.backingTop, layout.scoreboardHeight + layout.bannerHeight);
        // With the panel folded away the view reaches the window's right edge.
        if (layout.panelWidth == 0) {
            EXPECT_GT(serve.shot.Bright(serve.shot.width - 40, 0, serve.shot.width, serve.shot.height, 60),
                      1000);
        }
    }
}

} // namespace
