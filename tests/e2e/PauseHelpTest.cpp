// Pause and help as a player meets them: on screen, over the real window, and in a
// session recorded from real input that replays to the same game.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

#include "GameRun.h"
#include "ScreenLayout.h"
#include "OwnXServer.h"

namespace {

/// The main view, left of the 200-pixel panel.
constexpr int ViewWidth = 800;
constexpr int ViewHeight = 800;

/// Runs `demo` (its lines after the header) for `ticks` and loads the last picture.
Picture Shot(GameRun& run, const std::string& name, const std::string& demo, int ticks,
             const std::string& folder = GameRun::DataDir()) {
    const std::string demoPath = run.Path(name + ".demo");
    std::ofstream(demoPath) << "rinkvane-demo 1\n" << demo;
    const std::string png = run.Path(name + ".png");
    EXPECT_EQ(run.Run({"--play", demoPath, "--frames", std::to_string(ticks), "--screenshot", png}, folder),
              0)
        << run.Stderr();
    Picture picture;
    EXPECT_TRUE(picture.Load(png)) << png;
    return picture;
}

/// How many pixels of the main view differ at all.
long ViewChanges(const Picture& a, const Picture& b) {
    return ComparePictures(a, b, 0, 0, ViewWidth, ViewHeight, 0).far;
}

TEST(PauseHelp, APauseOrAHelpShownAndHiddenLeavesThePictureOfTheGameWithoutThem) {
    REQUIRE_DISPLAY();
    GameRun run;
    // B at tick 0, then 20 ticks held by the pause or the help, in all 60 ticks of play.
    const Picture plain = Shot(run, "plain", "0 key 66 1\n", 60);
    const Picture paused = Shot(run, "paused", "0 key 66 1\n20 key 32 1\n40 key 32 1\n", 80);
    const Picture helped = Shot(run, "helped", "0 key 66 1\n20 key 72 1\n40 key 256 1\n40 key 257 1\n", 80);
    EXPECT_EQ(ViewChanges(paused, plain), 0);
    EXPECT_EQ(ViewChanges(helped, plain), 0);
}

TEST(PauseHelp, PausedShowsABannerAndTheHelpListsTheControlsOverADarkenedView) {
    REQUIRE_DISPLAY();
    GameRun run;
    const Picture plain = Shot(run, "plain", "0 key 66 1\n", 20);
    const Picture paused = Shot(run, "paused", "0 key 66 1\n20 key 32 1\n", 30);
    const Picture help = Shot(run, "help", "0 key 66 1\n20 key 257 1\n", 30);

    // "PAUSED" in yellow in a band under the scoreboard; nowhere else changed.
    const ScreenLayout layout(1000, 800);
    const int top = layout.scoreboardHeight;
    const int bottom = top + layout.bannerHeight;
    const int yellowBanner = paused.Count(300, top, 500, bottom, 255, 255, 0, 40);
    EXPECT_GT(yellowBanner, 30);
    EXPECT_EQ(plain.Count(300, top, 500, bottom, 255, 255, 0, 40), 0);
    EXPECT_EQ(ComparePictures(paused, plain, 0, 0, ViewWidth, top, 0).far, 0) << "the scoreboard";
    EXPECT_EQ(ComparePictures(paused, plain, 0, bottom, ViewWidth, ViewHeight, 0).far, 0);

    // The help: twenty rows of keys in yellow down the left, over a view made dark.
    const int keyColumn = help.Count(25, 60, 200, 440, 255, 255, 0, 40);
    EXPECT_GT(keyColumn, 20 * 15) << "the keys' column";
    EXPECT_GT(help.Count(215, 60, 700, 440, 255, 255, 255, 40), 20 * 30) << "the actions' column";
    EXPECT_LT(help.Lit(0, 450, ViewWidth, ViewHeight, 100), plain.Lit(0, 450, ViewWidth, ViewHeight, 100) / 4)
        << "the view behind the help is darkened";
    // The panel stays readable beside it.
    EXPECT_EQ(ComparePictures(help, plain, ViewWidth, 0, 1000, PanelRowY(3), 0).far, 0);
}

TEST(PauseHelp, ADamagedPictureIsPointedAtUntilAKeyAndListedInTheHelp) {
    REQUIRE_DISPLAY();
    GameRun run;
    const std::string damaged = run.Path("damaged");
    const std::string copy = "mkdir '" + damaged + "' && cp '" + GameRun::DataDir() + "'/*.txt '" +
                             GameRun::DataDir() + "'/*.bmp '" + GameRun::DataDir() + "'/*.wav '" + damaged +
                             "' && echo garbage > '" + damaged + "/puck.bmp'";
    ASSERT_EQ(std::system(copy.c_str()), 0);

    // Before play the puck is not drawn, so the damaged picture changes nothing else.
    const Picture good = Shot(run, "good", "", 30);
    const Picture pointed = Shot(run, "pointed", "", 30, damaged);
    EXPECT_NE(run.Stderr().find("puck.bmp"), std::string::npos) << "reported on the terminal too";
    const PictureDifference line = ComparePictures(pointed, good, 0, 740, ViewWidth, ViewHeight, 0);
    EXPECT_GT(line.far, 200) << "the line at the bottom of the view";
    EXPECT_EQ(ComparePictures(pointed, good, 0, 0, ViewWidth, 740, 0).far, 0);

    // A key with no row is still a key press: the line goes.
    const Picture pressed = Shot(run, "pressed", "5 key 81 1\n", 30, damaged);
    EXPECT_EQ(ViewChanges(pressed, good), 0);

    // The help names the problem below the controls, one line for it.
    const Picture helpGood = Shot(run, "help-good", "5 key 72 1\n", 30);
    const Picture helpDamaged = Shot(run, "help-damaged", "5 key 72 1\n", 30, damaged);
    // Its place follows the rules and the controls above it: the rows that differ.
    int first = -1, last = -1;
    for (int y = 0; y < ViewHeight; ++y) {
        if (ComparePictures(helpDamaged, helpGood, 0, y, ViewWidth, y + 1, 0).far > 0) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    ASSERT_GE(first, 0) << "no problem line in the help";
    EXPECT_GT(first, 400) << "below the rules and the controls";
    EXPECT_GT(ComparePictures(helpDamaged, helpGood, 0, first, ViewWidth, last + 1, 0).far, 300);
    EXPECT_LT(last - first, 45) << "one problem, one line";
}

TEST(PauseHelp, APausedSessionRecordedLiveReplaysToTheSameTrace) {
    REQUIRE_DISPLAY();
    GameRun game;
    const std::string demo = game.Path("session.demo");
    // Open rules: no serve of their own changes the puck count the test holds.
    game.Start({"--record", demo, "--trace", game.Path("live.jsonl"), "--frames", "400", "--fps", "100",
                "--rules", "open"});
    const unsigned long window = game.FindWindow();
    ASSERT_NE(window, 0u) << game.Stderr();
    const std::string id = std::to_string(window);
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + id));
    ASSERT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 400 400"));
    ASSERT_TRUE(GameRun::Xdotool("key b key l"));
    ASSERT_TRUE(GameRun::Xdotool("key space"));
    // While paused: a click, a drag, a light and a puck key; none of them acts.
    ASSERT_TRUE(GameRun::Xdotool("click 1"));
    ASSERT_TRUE(GameRun::Xdotool("mousedown 1 mousemove_relative 40 0 mouseup 1"));
    ASSERT_TRUE(GameRun::Xdotool("key 1 key l"));
    // The help must show at the end of some tick before it is closed: a frame that
    // stalls (a sanitized build on a busy machine) would otherwise take both presses
    // in one tick.
    ASSERT_TRUE(GameRun::Xdotool("key h"));
    ASSERT_TRUE(game.WaitForLastLine(
        "live.jsonl", [](const nlohmann::json& line) { return line["helpShown"].get<bool>(); }, 60))
        << game.Stderr();
    ASSERT_TRUE(GameRun::Xdotool("key --delay 150 space h"));
    ASSERT_TRUE(GameRun::Xdotool("key space"));
    ASSERT_TRUE(GameRun::Xdotool("mousedown 1 mousemove_relative 20 0 mouseup 1"));
    ASSERT_EQ(game.Wait(600), 0) << game.Stderr();

    GameRun replay;
    ASSERT_EQ(replay.Run({"--play", demo, "--trace", replay.Path("replay.jsonl"), "--frames", "400"}), 0)
        << replay.Stderr();
    const auto live = game.ReadTraceWithoutRate("live.jsonl");
    const auto played = replay.ReadTraceWithoutRate("replay.jsonl");
    ASSERT_EQ(live.size(), 400u);
    ASSERT_EQ(played.size(), 400u);
    for (std::size_t i = 0; i < live.size(); ++i)
        ASSERT_EQ(live[i], played[i]) << "first difference at tick " << i + 1;

    // The pause held: some ticks were paused, the help showed, the light and the puck
    // count kept through it, and only the drag after the pause turned the table, by
    // 0.5 degree a pixel.
    int pausedTicks = 0;
    bool helpShown = false;
    for (const auto& line : live) {
        pausedTicks += line["paused"].get<bool>() ? 1 : 0;
        helpShown = helpShown || line["helpShown"].get<bool>();
    }
    EXPECT_GT(pausedTicks, 0);
    EXPECT_TRUE(helpShown);
    EXPECT_FALSE(live.back()["paused"].get<bool>());
    EXPECT_TRUE(live.back()["lightsOn"][0].get<bool>());
    EXPECT_EQ(live.back()["puckCount"], 2);
    EXPECT_DOUBLE_EQ(live.back()["yaw"].get<double>(), 10.0);
}

/// Paced, a paused game or the help rests: its ticks still run at their rate, but it
/// draws only when something changes, so the panel's frame rate, measured between two
/// frames, holds still at the last rate of play; play again measures it afresh. Each
/// row: what rests the game at tick 30, and the key that ends the rest at tick 90.
TEST(PauseHelp, PacedAPausedGameOrTheHelpRestsWhileItsTicksRunOn) {
    REQUIRE_DISPLAY();
    struct Rest {
        const char* name;
        int key;
    };
    for (const Rest rest : {Rest{"Space", ' '}, Rest{"Help", 'H'}}) {
        SCOPED_TRACE(rest.name);
        GameRun game;
        const std::string key = std::to_string(rest.key);
        std::ofstream(game.Path("rest.demo"))
            << "rinkvane-demo 1\n0 key 66 1\n30 key " << key << " 1\n30 key " << key << " 0\n"
            << "60 key 76 1\n90 key " << key << " 1\n90 key " << key << " 0\n";
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(game.Run({"--play", game.Path("rest.demo"), "--fps", "60", "--frames", "150", "--trace",
                            game.Path("t.jsonl")}),
                  0)
            << game.Stderr();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(seconds, 149.0 / 60.0) << "the ticks kept their rate";
        const auto trace = game.ReadTrace("t.jsonl");
        ASSERT_EQ(trace.size(), 150u);
        // Ticks 32 to 91: resting, with a toggle (L) at 60 drawn in between.
        const double held = trace[31]["fps"].get<double>();
        EXPECT_GT(held, 0.0);
        for (std::size_t tick = 32; tick <= 91; ++tick)
            EXPECT_EQ(trace[tick - 1]["fps"].get<double>(), held) << "tick " << tick;
        // Play again: a rate is measured afresh between frames of play, not over the
        // second of the rest.
        EXPECT_GT(trace.back()["fps"].get<double>(), 5.0);
    }
}

/// The help, shown at tick 5, as its window draws it at tick 30.
const char* HelpDemo = "5 key 72 1\n";

/// One line of the help as its pixel rows show it: rows where some pixel is brighter
/// than anything the darkened view behind it holds.
struct TextBand {
    int top;
    int height;
};

std::vector<TextBand> HelpLines(const Picture& help, int viewWidth) {
    std::vector<TextBand> bands;
    for (int y = 0; y < help.height; ++y) {
        if (help.Bright(0, y, viewWidth, y + 1, 129) == 0)
            continue;
        if (!bands.empty() && bands.back().top + bands.back().height == y)
            ++bands.back().height;
        else
            bands.push_back({y, 1});
    }
    return bands;
}

double Median(std::vector<int> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

/// The help's lines' height and their spacing, the middle of each over all its lines.
struct HelpMeasure {
    double lineHeight = 0.0;
    double spacing = 0.0;
};

HelpMeasure MeasureHelp(const Picture& help) {
    const std::vector<TextBand> bands = HelpLines(help, help.width - 200);
    std::vector<int> heights, spacings;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        heights.push_back(bands[i].height);
        if (i > 0)
            spacings.push_back(bands[i].top - bands[i - 1].top);
    }
    return {Median(heights), Median(spacings)};
}

TEST(PauseHelp, TheHelpsTextAndItsLinesGrowWithTheWindow) {
    REQUIRE_DISPLAY();
    GameRun run;
    const Picture large = Shot(run, "large", HelpDemo, 30);
    ASSERT_EQ(large.width, 1000);

    // A screen that holds the window at 600 by 480: text at 0.6 of its size.
    OwnXServer server({}, "640x560x24");
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", server.Display().c_str(), 1);
    const Picture small = Shot(run, "small", HelpDemo, 30);
    setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_EQ(small.width, 600);

    const HelpMeasure at1 = MeasureHelp(large);
    const HelpMeasure at06 = MeasureHelp(small);
    EXPECT_NEAR(at1.lineHeight, 12.0, 3.0) << "as large as the game was laid out for";
    EXPECT_NEAR(at1.spacing, 18.0, 0.5);
    EXPECT_NEAR(at06.lineHeight, 0.6 * at1.lineHeight, 2.0);
    EXPECT_NEAR(at06.spacing, 0.6 * at1.spacing, 2.0);
}

TEST(PauseHelp, AFontThatCannotBeReadIsListedAndTheTextIsInAFontOfFreeglutsInstead) {
    REQUIRE_DISPLAY();
    GameRun run;
    // The help's text pixels blend into the darkened view at the glyphs' edges; a
    // bitmap font's are its colour or nothing.
    const auto blended = [](const Picture& help) {
        return help.Bright(0, 0, 800, 800, 90) - help.Bright(0, 0, 800, 800, 201);
    };
    const Picture fromFile = Shot(run, "font", HelpDemo, 30);
    EXPECT_GT(blended(fromFile), 1000);
    const std::string missing = run.Path("missing.ttf");
    setenv("RINKVANE_FONT", missing.c_str(), 1);
    const Picture bitmap = Shot(run, "bitmap", HelpDemo, 30);
    unsetenv("RINKVANE_FONT");
    EXPECT_NE(run.Stderr().find(missing + ": cannot open"), std::string::npos) << run.Stderr();
    EXPECT_LT(blended(bitmap), 50);
    // The help's list of files that could not be read at start names it.
    const auto problemLines = [](const Picture& help) {
        return help.Count(0, 0, 800, 800, 255, 128, 102, 8) + help.Count(0, 0, 800, 800, 255, 204, 178, 8);
    };
    EXPECT_EQ(problemLines(fromFile), 0);
    EXPECT_GT(problemLines(bitmap), 200);
}

} // namespace
