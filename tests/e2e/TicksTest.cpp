// The game moves at a fixed number of ticks a second of real time, whatever drawing
// costs: a paced run gives the trace of the same demo played unpaced or headless, it
// keeps the clock's pace on a busy machine, a live game keeps 60 a second of its own,
// and a hidden window stops the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "GameRun.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string MatchDemo = GameRun::SourceDir() + "/tests/e2e/demos/match.demo";

void ExpectSameTrace(const std::vector<nlohmann::json>& expected, const std::vector<nlohmann::json>& actual) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "first difference at tick " << i + 1;
}

/// Lines in a file that is still being written; a line counts once it is whole.
std::size_t WholeLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::size_t lines = 0;
    char buffer[1 << 16];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        for (std::streamsize i = 0; i < file.gcount(); ++i)
            lines += buffer[i] == '\n' ? 1 : 0;
    return lines;
}

/// Waits until `path` holds at least `lines` whole lines; the time it happened, or
/// nothing after `timeout`.
bool WaitForLines(const std::string& path, std::size_t lines, Clock::time_point& when,
                  std::chrono::seconds timeout = std::chrono::seconds(120)) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (WholeLines(path) >= lines) {
            when = Clock::now();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(Ticks, HeadlessUnpacedAndPacedRunsOfADemoGiveOneTrace) {
    REQUIRE_DISPLAY();
    GameRun run;
    const std::string ticks = "400";
    ASSERT_EQ(run.Run({"--headless", "--play", MatchDemo, "--frames", ticks, "--trace",
                       run.Path("headless.jsonl")}),
              0)
        << run.Stderr();
    EXPECT_EQ(run.Stderr(), "");
    ASSERT_EQ(run.Run({"--play", MatchDemo, "--frames", ticks, "--trace", run.Path("unpaced.jsonl")}), 0)
        << run.Stderr();
    // Paced faster than the software renderer draws, so most frames come after several
    // ticks caught up at once.
    ASSERT_EQ(
        run.Run({"--play", MatchDemo, "--frames", ticks, "--fps", "200", "--trace", run.Path("paced.jsonl")}),
        0)
        << run.Stderr();

    const auto headless = run.ReadTraceWithoutRate("headless.jsonl");
    ASSERT_EQ(headless.size(), 400u);
    EXPECT_EQ(headless.back()["puckCount"], 4) << "the demo is in play";
    ExpectSameTrace(headless, run.ReadTraceWithoutRate("unpaced.jsonl"));
    ExpectSameTrace(headless, run.ReadTraceWithoutRate("paced.jsonl"));
}

TEST(Ticks, HeadlessRecordsWhatItPlaysAndEndsAfterTheDemo) {
    GameRun run;
    const std::string demo = run.Path("again.demo");
    ASSERT_EQ(
        run.Run({"--headless", "--play", MatchDemo, "--record", demo, "--trace", run.Path("first.jsonl")}), 0)
        << run.Stderr();
    ASSERT_EQ(run.Run({"--headless", "--play", demo, "--trace", run.Path("second.jsonl")}), 0)
        << run.Stderr();
    const auto first = run.ReadTrace("first.jsonl");
    // One tick after the demo's last event (at tick 1494 in the file).
    ASSERT_EQ(first.size(), 1495u);
    ExpectSameTrace(first, run.ReadTrace("second.jsonl"));
}

TEST(Ticks, HeadlessRefusesWhatNeedsAWindowOrAClock) {
    struct Case {
        std::vector<std::string> args;
        const char* words;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "5", "--screenshot", "/tmp/x.png"}, "--screenshot cannot go with it"},
        {{"--headless", "--timedemo", MatchDemo}, "--timedemo cannot go with it"},
        {{"--headless", "--frames", "5", "--fps", "60"}, "--fps cannot go with it"},
        {{"--headless"}, "--headless needs an end"},
        {{"--headless", "--trace", "/tmp/x.jsonl"}, "--headless needs an end"},
    };
    for (const Case& c : cases) {
        GameRun run;
        EXPECT_EQ(run.Run(c.args), 2) << c.words;
        const std::string messages = run.Stderr();
        EXPECT_NE(messages.find(c.words), std::string::npos) << messages;
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    }
}

/// Processes that keep every core busy while they live.
class Load {
public:
    explicit Load(long processes) {
        for (long i = 0; i < processes; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                for (volatile unsigned long n = 0;; n = n + 1) {
                }
            }
            m_pids.push_back(pid);
        }
    }
    ~Load() {
        for (pid_t pid : m_pids) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> m_pids;
};

TEST(Ticks, PacedAtSixtyTheGameKeepsTheClockOnABusyMachine) {
    REQUIRE_DISPLAY();
#if defined(RINKVANE_SANITIZED)
    // A timing promise of the shipped build; the sanitized one is checked for faults,
    // not for speed, and its instrumented game thread is several times slower.
    GTEST_SKIP() << "timing is checked in the plain build";
#endif
    GameRun run;
    const std::string trace = run.Path("paced.jsonl");
    Load load(sysconf(_SC_NPROCESSORS_ONLN));
    // Play goes on through the demo's events; the first 60 ticks cover the start.
    run.Start({"--play", MatchDemo, "--fps", "60", "--frames", "1260", "--trace", trace});
    Clock::time_point first, last;
    ASSERT_TRUE(WaitForLines(trace, 60, first)) << run.Stderr();
    ASSERT_TRUE(WaitForLines(trace, 1260, last)) << run.Stderr();
    ASSERT_EQ(run.Wait(60), 0) << run.Stderr();
    const double seconds = std::chrono::duration<double>(last - first).count();
    EXPECT_NEAR(seconds, 20.0, 0.6) << "1200 ticks at 60 a second";
    // Drawing fell behind now and then; what the panel shows is the drawn frames' rate,
    // averaged over about a second, so it changes about once a second, not every frame.
    const auto lines = run.ReadTrace("paced.jsonl");
    EXPECT_LT(lines.back()["fps"].get<double>(), 1000.0);
    int changes = 0;
    for (std::size_t i = 61; i < lines.size(); ++i)
        changes += lines[i]["fps"] != lines[i - 1]["fps"];
    EXPECT_LE(changes, 24) << "the frame rate changed " << changes << " times in 20 seconds";
    EXPECT_GE(changes, 15) << "the frame rate changed " << changes << " times in 20 seconds";
}

TEST(Ticks, ALiveGameKeepsSixtyASecondOfItsOwnAndAHiddenWindowStopsIt) {
    REQUIRE_DISPLAY();
    GameRun run;
    // No pace given: the game's own.
    run.KeepTheGamesPace();
    const std::string trace = run.Path("hidden.jsonl");
    run.Start({"--frames", "100000", "--trace", trace});
    const unsigned long window = run.FindWindow();
    ASSERT_NE(window, 0u) << run.Stderr();
    Clock::time_point when;
    ASSERT_TRUE(WaitForLines(trace, 30, when)) << run.Stderr();
    const std::string id = std::to_string(window);
    // About 60 in a second at its own pace; unpaced, as many as frames are drawn.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::size_t second = WholeLines(trace) - 30;
    EXPECT_GT(second, 30u);
    EXPECT_LT(second, 90u);

    ASSERT_TRUE(GameRun::Xdotool("windowunmap --sync " + id));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::size_t hidden = WholeLines(trace);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(WholeLines(trace), hidden) << "no tick while the window is hidden";

    ASSERT_TRUE(GameRun::Xdotool("windowmap --sync " + id));
    ASSERT_TRUE(WaitForLines(trace, hidden + 1, when));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::size_t shown = WholeLines(trace) - hidden;
    // About a second's worth at 60 a second, not the hidden second as well.
    EXPECT_GT(shown, 30u);
    EXPECT_LT(shown, 90u);
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + id));
    ASSERT_TRUE(GameRun::Xdotool("key Escape"));
    EXPECT_EQ(run.Wait(30), 0) << run.Stderr();
}

} // namespace
