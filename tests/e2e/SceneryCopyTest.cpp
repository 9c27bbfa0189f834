// A frame that brings back a saved picture of the scenery shows what drawing the
// scenery anew shows: the same demo is played with the saved copies and with
// RINKVANE_NO_VIEW_COPY=1 (every frame drawn whole, as where OpenGL has no
// framebuffer objects), and the windows must agree to the last bit. The first cases
// change one thing the scenery or the panel's still lines depend on, once the intro
// glide has settled and the copy is in use, and look a few frames later: a change
// the copy missed would leave the old picture on screen. The moving cases turn the
// table or follow a puck up to the frame looked at, so that frame brings back the
// room alone and draws the table over it, and some change what the room or the
// labels show along the way.
//
// Each case runs on a small X screen of its own, which the game fits its window to:
// the saved copies work alike at every size, and a quarter of the pixels makes a
// quarter of the software renderer's work.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "GameRun.h"
#include "OwnXServer.h"
#include "ScreenLayout.h"

namespace {

/// The intro glide ends at tick 200; from then on the view holds still.
constexpr int kChangeTick = 220;
constexpr int kShotFrame = 224;
/// The game keeps 40 by 80 pixels of the screen free around its window, so on this
/// screen its 1000 by 800 window is fitted to 500 by 400.
constexpr const char* kScreen = "540x480x24";
constexpr int kWindowWidth = 500;
constexpr int kWindowHeight = 400;
/// The panel stands beside the main view at this size too.
const int kMainWidth = ScreenLayout(kWindowWidth, kWindowHeight).viewWidth;

using DemoLines = std::vector<std::string>;

/// Demo lines at one tick, from events without the tick: "key 49 1", ...
DemoLines At(int tick, std::initializer_list<const char*> events) {
    DemoLines lines;
    for (const char* event : events)
        lines.push_back(std::to_string(tick) + " " + event);
    return lines;
}

/// A left drag from tick `from`: the pointer goes 3 pixels right every tick, the
/// table 1.5 degrees round, until `to`, when the button is let go.
DemoLines Turning(int from, int to) {
    DemoLines lines = At(from, {"button 0 1"});
    for (int tick = from + 1; tick < to; ++tick)
        lines.push_back(std::to_string(tick) + " move " + std::to_string(500 + 3 * (tick - from)) + " 400");
    lines.push_back(std::to_string(to) + " button 0 0");
    return lines;
}

/// Both sets of lines, in the order of their ticks (a demo's must not go back).
DemoLines operator+(DemoLines a, const DemoLines& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::stable_sort(a.begin(), a.end(),
                     [](const std::string& x, const std::string& y) { return std::stoi(x) < std::stoi(y); });
    return a;
}

struct Change {
    const char* name;
    /// Play starts at tick 0 with two pucks; otherwise only when the events say.
    bool startedEarly;
    /// Demo lines, ticks included.
    DemoLines events;
};

std::vector<Change> Changes() {
    const int shot = kShotFrame;
    return {
        {"nothing", true, {}},
        {"start", false, At(kChangeTick, {"key 66 1", "key 66 0"})},
        {"light", true, At(kChangeTick, {"key 49 1", "key 49 0"})},
        {"wireframe", true, At(kChangeTick, {"key 78 1", "key 78 0"})},
        {"blend", true, At(kChangeTick, {"key 67 1", "key 67 0"})},
        {"view_back", true, At(kChangeTick, {"key 65 1", "key 65 0"})},
        {"view_up", true, At(kChangeTick, {"key 90 1", "key 90 0"})},
        {"turn", true, At(kChangeTick, {"button 0 1", "move 540 400", "button 0 0"})},
        {"tilt", true, At(kChangeTick, {"button 2 1", "move 500 340", "button 2 0"})},
        {"follow", true, At(kChangeTick, {"key 86 1", "key 86 0"})},
        {"strength", true, At(kChangeTick, {"key 53 1", "key 53 0"})}, // a force line of the panel
        {"two_players", true,
         At(kChangeTick, {"key 71 1", "key 71 0"})}, // the board's labels and the panel's names
        // The table turns in every frame up to the one looked at.
        {"turning", true, Turning(210, shot + 1)},
        {"turning_before_start", false, Turning(210, shot + 1)}, // the start prompt is the room's
        {"turning_wireframe", true, At(205, {"key 78 1", "key 78 0"}) + Turning(210, shot + 1)},
        {"turning_blend", true, At(205, {"key 67 1", "key 67 0"}) + Turning(210, shot + 1)},
        // The room changes while the table turns: the copy of the old room must go.
        {"turning_light", true, Turning(210, shot + 1) + At(kChangeTick, {"key 50 1", "key 50 0"})},
        {"turning_view_up", true, Turning(210, shot + 1) + At(kChangeTick, {"key 90 1", "key 90 0"})},
        // The panel's still lines, kept with the room, change while the table turns.
        {"turning_strength", true, Turning(210, shot + 1) + At(kChangeTick, {"key 53 1", "key 53 0"})},
        // The labels change over a room that does not.
        {"turning_two_players", true, Turning(210, shot + 1) + At(kChangeTick, {"key 71 1", "key 71 0"})},
        // The scenery held still after turning is saved over a room that was brought back.
        {"turned_then_held", true, Turning(210, kChangeTick)},
        // A view settled with the table still keeps only the whole scenery; the turn
        // after it draws the room alone and keeps it then.
        {"held_then_turning", true, At(205, {"key 90 1", "key 90 0"}) + Turning(214, shot + 1)},
        // The followed puck moves in every frame, and the intro's translation is no longer made.
        {"following", true, At(212, {"key 86 1", "key 86 0"})},
        {"following_turning", true, At(205, {"key 86 1", "key 86 0"}) + Turning(210, shot + 1)},
        {"following_light", true,
         At(205, {"key 86 1", "key 86 0"}) + At(kChangeTick, {"key 57 1", "key 57 0"})},
    };
}

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

std::string ChangeName(const ::testing::TestParamInfo<Change>& info) {
    return info.param.name;
}

void WriteDemo(const std::string& path, const Change& change) {
    std::ofstream demo(path);
    demo << "rinkvane-demo 1\n";
    if (change.startedEarly)
        demo << "0 key 66 1\n0 key 66 0\n0 key 76 1\n0 key 76 0\n";
    demo << "0 move 500 400\n";
    for (const std::string& line : change.events)
        demo << line << "\n";
}

/// Plays the demo and returns the main view's picture; `copy` false turns the saved
/// copy off.
Picture Play(GameRun& game, const std::string& demo, bool copy, const std::string& shot) {
    if (copy)
        unsetenv("RINKVANE_NO_VIEW_COPY");
    else
        setenv("RINKVANE_NO_VIEW_COPY", "1", 1);
    const int code =
        game.Run({"--play", demo, "--frames", std::to_string(kShotFrame), "--screenshot", game.Path(shot)});
    unsetenv("RINKVANE_NO_VIEW_COPY");
    Picture picture;
    EXPECT_EQ(code, 0) << game.Stderr();
    EXPECT_TRUE(picture.Load(game.Path(shot))) << shot;
    return picture;
}

class SceneryCopy : public ::testing::TestWithParam<Change> {};

TEST_P(SceneryCopy, RestoredFramesMatchFramesDrawnWhole) {
    REQUIRE_DISPLAY();
    const OwnXServer server({"-noreset"}, kScreen);
    ASSERT_FALSE(server.Display().empty()) << "no X server of its own could be started";
    const DisplaySwitch display(server.Display());
    GameRun game;
    const std::string demo = game.Path("change.demo");
    WriteDemo(demo, GetParam());
    const Picture restored = Play(game, demo, true, "restored.png");
    const Picture drawn = Play(game, demo, false, "drawn.png");
    ASSERT_EQ(restored.width, drawn.width);
    ASSERT_EQ(restored.height, drawn.height);
    ASSERT_EQ(restored.width, kWindowWidth);
    ASSERT_EQ(restored.height, kWindowHeight);
    // The whole window, since the copy holds the blank panel too, but for the
    // frame-rate line, which no two runs share.
    const int rateTop = PanelRowY(2, kWindowHeight) - 16;
    const int rateBottom = PanelRowY(2, kWindowHeight) + 16;
    PictureDifference d = ComparePictures(restored, drawn, 0, 0, kMainWidth, kWindowHeight);
    d += ComparePictures(restored, drawn, kMainWidth, 0, restored.width, rateTop);
    d += ComparePictures(restored, drawn, kMainWidth, rateBottom, restored.width, kWindowHeight);
    if (d.changed != 0) {
        game.Keep();
        DifferencePicture(restored, drawn).Save(game.Path("difference.png"));
    }
    EXPECT_EQ(d.changed, 0) << d.far << " far off, largest patch " << d.largestPatch
                            << "; restored.png, drawn.png and difference.png are kept in " << game.Path("");
}

INSTANTIATE_TEST_SUITE_P(SceneryChanges, SceneryCopy, ::testing::ValuesIn(Changes()), ChangeName);

} // namespace
