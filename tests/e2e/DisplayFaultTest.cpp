// Faults of the X display the game meets as a player would, each on an Xvfb of the
// test's own: a window manager that died and left its property behind, and a display
// that goes away while the game runs.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "Demo.h"
#include "Files.h"
#include "GameRun.h"
#include "OwnXServer.h"

namespace {

/// Leaves _NET_SUPPORTING_WM_CHECK on the root window naming a window that no longer
/// exists, as a window manager that crashed does; `alsoSupported` adds the list of
/// what it supported, full screen among it.
bool LeaveStaleWindowManager(const std::string& displayName, bool alsoSupported) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    const Window root = DefaultRootWindow(display);
    const Window gone = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(display, root, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&gone), 1);
    if (alsoSupported) {
        const Atom supported[] = {XInternAtom(display, "_NET_WM_STATE", False),
                                  XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)};
        XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(supported), 2);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

/// The stale property is met while the toolkit starts; the game starts anyway, plays
/// and ends as asked, with no X library text on stderr. Full screen is asked for
/// too, which goes by the same properties.
TEST(DisplayFault, AStaleWindowManagerPropertyDoesNotStopTheStart) {
    for (const bool alsoSupported : {false, true}) {
        SCOPED_TRACE(alsoSupported ? "with _NET_SUPPORTED" : "the check window alone");
        OwnXServer server({"-noreset"});
        if (server.Display().empty())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(LeaveStaleWindowManager(server.Display(), alsoSupported));
        DisplaySwitch use(server.Display());
        GameRun game;
        ASSERT_TRUE(WriteFileBytes(game.Path("f.demo"), "rinkvane-demo 1\n1 key 70 1\n1 key 70 0\n"));
        const int code = game.Run({"--play", game.Path("f.demo"), "--frames", "10"}, GameRun::DataDir(), 120);
        EXPECT_EQ(code, 0) << game.Stderr();
        EXPECT_EQ(game.Stderr().find("X Error"), std::string::npos) << game.Stderr();
        EXPECT_EQ(game.Stderr().find("BadWindow"), std::string::npos) << game.Stderr();
    }
}

/// The display killed mid-run ends the game with code 1 and one line of ours; what the
/// trace and the recording hold up to then is whole: every line complete and readable.
TEST(DisplayFault, ADisplayLostMidRunEndsWithOneMessageAndCode1) {
    OwnXServer server({"-noreset"});
    if (server.Display().empty())
        GTEST_SKIP() << "no Xvfb";
    GameRun game;
    std::string demo = "rinkvane-demo 1\n0 key 66 1\n";
    for (int frame = 1; frame < 100000; frame += 3)
        demo += std::to_string(frame) + " move " + std::to_string(frame % 500) + " 300\n";
    ASSERT_TRUE(WriteFileBytes(game.Path("played.demo"), demo));
    {
        DisplaySwitch use(server.Display());
        game.Start({"--play", game.Path("played.demo"), "--fps", "200", "--trace", game.Path("t.jsonl"),
                    "--record", game.Path("r.demo")});
    }
    // Some ticks in, the server goes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Lines(ReadFileBytes(game.Path("t.jsonl"))).size() < 50 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server.Kill(SIGKILL);
    const int code = game.Wait(60);
    ASSERT_NE(code, -1) << "the game hung after its display went";
    EXPECT_EQ(code, 1) << game.Stderr();
    const std::vector<std::string> lines = Lines(game.Stderr());
    ASSERT_EQ(lines.size(), 1u) << game.Stderr();
    EXPECT_EQ(lines[0], "rinkvane: lost the connection to the X display: the game ends");

    const std::string trace = ReadFileBytes(game.Path("t.jsonl"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n');
    const std::vector<std::string> traceLines = Lines(trace);
    EXPECT_GE(traceLines.size(), 50u);
    for (std::size_t i = 0; i < traceLines.size(); ++i) {
        nlohmann::json line;
        ASSERT_NO_THROW(line = nlohmann::json::parse(traceLines[i])) << "line " << i + 1;
        EXPECT_EQ(line["frame"].get<unsigned long>(), i + 1);
    }
    ExpectRecordingBeginsThePlayedDemo(game.Path("r.demo"), game.Path("played.demo"));
}

} // namespace
