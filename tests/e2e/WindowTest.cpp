// The real binary in a real X window: its size and title, how it ends, its intro
// glide, and its first picture.

#include <gtest/gtest.h>

#include <cmath>

#include "Files.h"
#include "GameRun.h"
#include "ScreenLayout.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

TEST(Window, OpensTitledAtItsSizeAndEndsWithEscapeAsARealKeyPress) {
    REQUIRE_DISPLAY();
    GameRun game;
    game.Start({"--fps", "60"});
    const unsigned long window = game.FindWindow();
    ASSERT_NE(window, 0u) << "no mapped window titled Rinkvane\n" << game.Stderr();
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(GameRun::WindowGeometry(window, x, y, width, height));
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 800);
    // The desktop is asked to keep the window no smaller than the layout keeps apart.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSizeHints hints{};
    long supplied = 0;
    const bool hinted = XGetWMNormalHints(display, window, &hints, &supplied) != 0;
    XCloseDisplay(display);
    ASSERT_TRUE(hinted);
    EXPECT_TRUE(hints.flags & PMinSize);
    EXPECT_EQ(hints.min_width, ScreenLayout::SmallestWidth);
    EXPECT_EQ(hints.min_height, ScreenLayout::SmallestHeight);
    // XTEST goes to the focused window, as a keyboard's key press does.
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + std::to_string(window)));
    ASSERT_TRUE(GameRun::Xdotool("key Escape"));
    EXPECT_EQ(game.Wait(300), 0) << game.Stderr();
}

TEST(Window, ClosingTheWindowEndsWithZero) {
    REQUIRE_DISPLAY();
    GameRun game;
    game.Start({"--fps", "60"});
    const unsigned long window = game.FindWindow();
    ASSERT_NE(window, 0u) << game.Stderr();
    GameRun::CloseWindow(window);
    EXPECT_EQ(game.Wait(300), 0) << game.Stderr();
}

TEST(Window, IntroGlideEndsWhenItShould) {
    REQUIRE_DISPLAY();
    GameRun game;
    ASSERT_EQ(game.Run({"--frames", "210", "--trace", game.Path("trace.jsonl")}), 0) << game.Stderr();
    const auto trace = game.ReadTrace("trace.jsonl");
    ASSERT_EQ(trace.size(), 210u);
    // The trace line of frame k holds the values after k rises of 0.1 (the frame
    // changes them after using them). introY starts at -10 and rises while below -1:
    // 90 rises bring it to about -1 (the float sum lands just above), then it stays.
    auto introY = [&](int frame) { return trace[frame - 1]["introY"].get<double>(); };
    auto introZ = [&](int frame) { return trace[frame - 1]["introZ"].get<double>(); };
    EXPECT_LT(introY(89), -1.0);
    EXPECT_GE(introY(90), -1.0);
    EXPECT_NEAR(introY(90), -1.0, 1e-4);
    EXPECT_EQ(introY(91), introY(90));
    EXPECT_EQ(introY(210), introY(90));
    // introZ starts at -40 and rises while below -20: the float sum of 200 rises
    // stays a hair below -20, so a 201st brings it to about -19.9.
    EXPECT_LT(introZ(200), -20.0);
    EXPECT_NEAR(introZ(200), -20.0, 1e-3);
    EXPECT_NEAR(introZ(201), -19.9, 1e-3);
    EXPECT_EQ(introZ(210), introZ(201));
    for (std::size_t i = 0; i < trace.size(); ++i)
        EXPECT_EQ(trace[i]["frame"].get<unsigned long>(), i + 1);
}

TEST(Window, FirstPictureShowsTheStartPromptAndTheForceLines) {
    REQUIRE_DISPLAY();
    GameRun game;
    Picture shot;
    ASSERT_TRUE(game.Screenshot({}, 250, "shot.png", shot));
    ASSERT_EQ(shot.width, 1000);
    ASSERT_EQ(shot.height, 800);
    // The start prompt is bright yellow text in the upper half of the main view.
    EXPECT_GT(shot.Count(0, 0, 800, 400, 255, 255, 0, 60), 100);
    // The force lines: yellow, green, magenta, yellow, in the panel at the right.
    EXPECT_GT(shot.Count(800, 0, 1000, 400, 255, 255, 0, 60), 100);
    EXPECT_GT(shot.Count(800, 0, 1000, 400, 0, 255, 0, 60), 50);
    EXPECT_GT(shot.Count(800, 0, 1000, 400, 255, 0, 255, 60), 50);
}

TEST(Window, MalformedDemoIsRefusedBeforeAnyWindow) {
    GameRun game;
    ASSERT_TRUE(WriteFileBytes(game.Path("bad.demo"), "rinkvane-demo 1\n0 key 66 1\n3 wiggle 1 1\n"));
    EXPECT_EQ(game.Run({"--play", game.Path("bad.demo")}, GameRun::DataDir(), 20), 2);
    EXPECT_NE(game.Stderr().find(game.Path("bad.demo") + ":3: unknown event kind 'wiggle'"),
              std::string::npos)
        << game.Stderr();
    EXPECT_EQ(game.Run({"--play", game.Path("missing.demo")}, GameRun::DataDir(), 20), 2);
    EXPECT_NE(game.Stderr().find("missing.demo: cannot open demo file"), std::string::npos) << game.Stderr();
}

TEST(Window, BadOptionIsRefusedWithCodeTwo) {
    GameRun game;
    EXPECT_EQ(game.Run({"--frames", "soon"}, GameRun::DataDir(), 20), 2);
    EXPECT_NE(game.Stderr().find("--frames"), std::string::npos) << game.Stderr();
}

} // namespace
