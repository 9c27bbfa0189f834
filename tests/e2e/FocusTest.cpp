// The window losing the keyboard focus, as a player meets it: another X client takes
// the focus (or the window is put away), the game pauses, and only Space goes on.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <X11/Xlib.h>

#include "GameRun.h"
#include "ScreenLayout.h"

namespace {

/// A second X client with a small window of its own, which takes the keyboard focus
/// from whatever has it.
class OtherClient {
public:
    OtherClient() : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 50, 50, 0, 0, 0);
        XSelectInput(m_display, m_window, StructureNotifyMask);
        XMapWindow(m_display, m_window);
        for (XEvent event; !(XNextEvent(m_display, &event) == 0 && event.type == MapNotify);) {
        }
    }
    ~OtherClient() {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    /// Grabs the keyboard a moment and lets it go, as a window manager's shortcut does:
    /// the focus only passes through the grab.
    bool GrabKeyboardAMoment() {
        if (m_display == nullptr || XGrabKeyboard(m_display, m_window, False, GrabModeAsync, GrabModeAsync,
                                                  CurrentTime) != GrabSuccess)
            return false;
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XUngrabKeyboard(m_display, CurrentTime);
        XSync(m_display, False);
        return true;
    }

    bool TakeFocus() {
        if (m_display == nullptr)
            return false;
        XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
        XSync(m_display, False);
        return true;
    }

private:
    Display* m_display;
    Window m_window = 0;
};

bool Paused(const nlohmann::json& line) {
    return line["paused"].get<bool>();
}

TEST(FocusPause, AnotherClientTakingTheFocusPausesUntilSpaceAndTheRecordingReplaysSo) {
    REQUIRE_DISPLAY();
    GameRun run;
    run.Start({"--fps", "60", "--trace", run.Path("live.jsonl"), "--record", run.Path("live.demo")});
    const unsigned long window = run.FindWindow();
    ASSERT_NE(window, 0u) << run.Stderr();
    const std::string w = std::to_string(window);
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + w));
    const auto last = [&](const std::function<bool(const nlohmann::json&)>& done) {
        return run.WaitForLastLine("live.jsonl", done, 60);
    };
    ASSERT_TRUE(last([](const nlohmann::json& line) { return !Paused(line); })) << run.Stderr();

    OtherClient other;
    ASSERT_TRUE(other.GrabKeyboardAMoment()) << "no second connection to the display";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(last([](const nlohmann::json& line) { return !Paused(line); }));
    EXPECT_FALSE(Paused(run.ReadTraceSoFar("live.jsonl").back())) << "a passing keyboard grab paused";
    ASSERT_TRUE(other.TakeFocus());
    ASSERT_TRUE(last(Paused)) << "the focus went elsewhere and play went on\n" << run.Stderr();

    // The focus coming back leaves the pause as it is.
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + w));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(last(Paused));
    const size_t pausedTicks = run.ReadTraceSoFar("live.jsonl").size();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(Paused(run.ReadTraceSoFar("live.jsonl").back())) << "the focus coming back went on";
    EXPECT_GT(run.ReadTraceSoFar("live.jsonl").size(), pausedTicks) << "paused ticks are traced too";
    GameRun::Xdotool("key space");
    ASSERT_TRUE(last([](const nlohmann::json& line) { return !Paused(line); })) << "Space went on";

    // Put away and shown again, the window comes back paused.
    ASSERT_TRUE(GameRun::Xdotool("windowunmap --sync " + w));
    ASSERT_TRUE(GameRun::Xdotool("windowmap --sync " + w));
    ASSERT_TRUE(last(Paused)) << "the window came back and play went on\n" << run.Stderr();
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + w));
    GameRun::Xdotool("key space");
    ASSERT_TRUE(last([](const nlohmann::json& line) { return !Paused(line); }));
    GameRun::Xdotool("key Escape");
    ASSERT_EQ(run.Wait(60), 0) << run.Stderr();

    // The recording holds the focus changes and replays to the same game.
    std::ifstream demoFile(run.Path("live.demo"));
    const std::string demo((std::istreambuf_iterator<char>(demoFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(demo.find(" focus 0\n"), std::string::npos) << demo;
    EXPECT_NE(demo.find(" focus 1\n"), std::string::npos) << demo;
    GameRun replay;
    ASSERT_EQ(replay.Run({"--headless", "--play", run.Path("live.demo"), "--trace", replay.Path("r.jsonl")}),
              0)
        << replay.Stderr();
    const auto live = run.ReadTraceWithoutRate("live.jsonl");
    const auto replayed = replay.ReadTraceWithoutRate("r.jsonl");
    ASSERT_FALSE(replayed.empty());
    ASSERT_LE(replayed.size(), live.size());
    for (size_t i = 0; i < replayed.size(); ++i)
        ASSERT_EQ(replayed[i], live[i]) << "tick " << i + 1;
}

TEST(FocusPause, TheBannerSaysTheWindowLostTheFocusWhereSpacesPauseSaysPausedAlone) {
    REQUIRE_DISPLAY();
    GameRun run;
    const auto shot = [&](const std::string& name, const std::string& events) {
        const std::string demo = run.Path(name + ".demo");
        std::ofstream(demo) << "rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match "
                               "focus-pause=on\n0 focus 1\n0 key 66 1\n"
                            << events;
        Picture picture;
        EXPECT_TRUE(run.Screenshot({"--play", demo}, 30, name + ".png", picture));
        return picture;
    };
    const Picture focus = shot("focus", "20 focus 0\n");
    const Picture space = shot("space", "20 key 32 1\n");
    // Both banners' first lines, under the scoreboard, are yellow; only the focus's,
    // longer, starts left of where PAUSED stands alone.
    const int top = ScreenLayout(1000, 800).scoreboardHeight;
    const int bottom = top + ScreenLayout(1000, 800).bannerHeight;
    EXPECT_GT(space.Count(300, top, 500, bottom, 255, 255, 0, 40), 30);
    EXPECT_EQ(space.Count(200, top, 360, bottom, 255, 255, 0, 40), 0);
    EXPECT_GT(focus.Count(200, top, 360, bottom, 255, 255, 0, 40), 30) << "the banner does not say why";
}

} // namespace
