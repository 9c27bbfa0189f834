// A frame that brings back the saved picture of the scenery shows what drawing the
// scenery anew shows: the same demo is played with the saved copy and with
// RINKVANE_NO_VIEW_COPY=1 (every frame drawn whole, as where OpenGL has no
// framebuffer objects), and the windows must agree to the last bit. Each case
// changes one thing the scenery or the panel's still lines depend on, once the
// intro glide has settled and the copy is in use, and looks a few frames later: a
// change the copy missed would leave the old picture on screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

#define REQUIRE_DISPLAY()                                                                                    \
    if (!GameRun::HaveDisplay())                                                                             \
    GTEST_SKIP() << "no X display"

/// The intro glide ends at tick 200; from then on the view holds still.
constexpr int kChangeTick = 220;
constexpr int kShotFrame = 224;
constexpr int kMainWidth = 800;
constexpr int kWindowHeight = 800;

struct Change {
    const char* name;
    /// Play starts at tick 0 with two pucks; otherwise only at the change.
    bool startedEarly;
    /// Demo lines at kChangeTick, without the tick: "key 49 1", ...
    std::vector<std::string> events;
};

std::vector<Change> Changes() {
    return {
        {"nothing", true, {}},
        {"start", false, {"key 66 1", "key 66 0"}},
        {"light", true, {"key 49 1", "key 49 0"}},
        {"wireframe", true, {"key 78 1", "key 78 0"}},
        {"blend", true, {"key 67 1", "key 67 0"}},
        {"view_back", true, {"key 65 1", "key 65 0"}},
        {"view_up", true, {"key 90 1", "key 90 0"}},
        {"turn", true, {"button 0 1", "move 540 400", "button 0 0"}},
        {"tilt", true, {"button 2 1", "move 500 340", "button 2 0"}},
        {"follow", true, {"key 86 1", "key 86 0"}},
        {"strength", true, {"key 53 1", "key 53 0"}},    // a force line of the panel
        {"two_players", true, {"key 71 1", "key 71 0"}}, // the board's labels and the panel's names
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
    for (const std::string& event : change.events)
        demo << kChangeTick << " " << event << "\n";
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
    GameRun game;
    const std::string demo = game.Path("change.demo");
    WriteDemo(demo, GetParam());
    const Picture restored = Play(game, demo, true, "restored.png");
    const Picture drawn = Play(game, demo, false, "drawn.png");
    ASSERT_EQ(restored.width, drawn.width);
    ASSERT_EQ(restored.height, drawn.height);
    ASSERT_EQ(restored.height, kWindowHeight);
    ASSERT_GT(restored.width, kMainWidth);
    // The whole window, since the copy holds the blank panel too, but for the
    // frame-rate line, which no two runs share.
    const int rateTop = PanelRowY(2) - 16;
    const int rateBottom = PanelRowY(2) + 16;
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
