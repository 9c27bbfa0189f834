// A driven run (--headless --drive) as a bot meets it: the real game in its own
// process, its standard input and output pipes that the test writes and reads a tick
// at a time.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "Files.h"
#include "GameRun.h"
#include "ScratchFolder.h"

namespace {

/// The game with --headless --drive and the test's arguments, started in the shipped
/// data folder; its standard error goes to a file.
class DrivenGame {
public:
    DrivenGame(const ScratchFolder& scratch, const std::vector<std::string>& args)
        : m_errPath(scratch.Path("stderr.txt")) {
        // A game that refuses a line and ends leaves the rest of a long input unread:
        // the write fails, and must not end the test. Put back at the end, so that no
        // other test's programs start with it ignored.
        m_oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            std::signal(SIGPIPE, m_oldPipeHandler);
            const int err = open(m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (chdir(GameRun::DataDir().c_str()) != 0 || err < 0 || dup2(in[0], 0) < 0 ||
                dup2(out[1], 1) < 0 || dup2(err, 2) < 0)
                _exit(126);
            std::vector<char*> argv = {const_cast<char*>(RINKVANE_BINARY), const_cast<char*>("--headless"),
                                       const_cast<char*>("--drive")};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(RINKVANE_BINARY, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~DrivenGame() {
        CloseInput();
        if (m_out >= 0)
            close(m_out);
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        std::signal(SIGPIPE, m_oldPipeHandler);
    }
    DrivenGame(const DrivenGame&) = delete;
    DrivenGame& operator=(const DrivenGame&) = delete;

    /// Writes all of `text`, or as much as the game takes before it ends.
    void Send(const std::string& text) {
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = write(m_in, text.data() + sent, text.size() - sent);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }
    void CloseInput() {
        if (m_in >= 0)
            close(m_in);
        m_in = -1;
    }
    /// Whether standard output has anything to read (a line, or its end) within `milliseconds`.
    bool Readable(int milliseconds) const {
        pollfd ready = {m_out, POLLIN, 0};
        return poll(&ready, 1, milliseconds) > 0;
    }
    /// The next whole line of standard output without its line end; false at its end
    /// or after a minute without one.
    bool ReadLine(std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (true) {
            const std::size_t end = m_pending.find('\n');
            if (end != std::string::npos) {
                line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (!Readable(1000))
                continue;
            char buffer[65536];
            const ssize_t n = read(m_out, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            m_pending.append(buffer, static_cast<std::size_t>(n));
        }
    }
    /// Every line left on standard output, to its end.
    std::vector<std::string> ReadToEnd() {
        std::vector<std::string> lines;
        for (std::string line; ReadLine(line);)
            lines.push_back(line);
        EXPECT_TRUE(m_pending.empty()) << "standard output ends inside a line: " << m_pending.substr(0, 80);
        return lines;
    }
    /// The exit code, or -1 after a minute.
    int Wait() {
        for (int waited = 0; waited < 6000; ++waited) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    std::string Stderr() const { return ReadFileBytes(m_errPath); }

private:
    std::string m_errPath;
    void (*m_oldPipeHandler)(int) = SIG_DFL;
    int m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_pending;
};

/// The key codes a driver sends: start play, and fire the player's near-side and
/// far-side flippers.
constexpr int KeyB = 66;
constexpr int Key3 = 51;
constexpr int Key4 = 52;

std::string KeyPress(unsigned long tick, int code) {
    const std::string prefix = std::to_string(tick) + " key " + std::to_string(code);
    return prefix + " 1\n" + prefix + " 0\n";
}

TEST(Drive, AMatchDrivenTickByTickIsRecordedAndReplaysToTheSameTrace) {
    ScratchFolder scratch;
    const std::string demo = scratch.Path("driven.demo");
    DrivenGame game(scratch, {"--computer", "easy", "--record", demo, "--trace", scratch.Path("t.jsonl")});
    // Long enough for the first serve to come and be met.
    constexpr unsigned long Ticks = 400;
    std::vector<std::string> driven;
    std::string events = KeyPress(0, KeyB);
    int fired = 0;
    for (unsigned long tick = 0; tick < Ticks; ++tick) {
        game.Send(events);
        if (tick == 0 || tick == Ticks / 2) {
            EXPECT_FALSE(game.Readable(50)) << "tick " << tick << " ran before its go";
        }
        game.Send("go\n");
        std::string line;
        ASSERT_TRUE(game.ReadLine(line)) << "no trace line for tick " << tick + 1 << ": " << game.Stderr();
        const nlohmann::json state = nlohmann::json::parse(line);
        ASSERT_EQ(state["frame"].get<unsigned long>(), tick + 1) << "one line a tick, the tick's own";
        driven.push_back(line);
        // Fire the flipper a puck in play comes near, as the example player does.
        events.clear();
        for (const auto& puck : state["pucks"]) {
            if (puck["parked"].get<bool>() || std::abs(puck["x"].get<double>() - 4.5) > 3.0)
                continue;
            const int flipper = puck["z"].get<double>() > 0.0 ? 0 : 3;
            if (!state["flippers"][flipper]["firing"].get<bool>()) {
                events += KeyPress(tick + 1, flipper == 0 ? Key3 : Key4);
                ++fired;
            }
        }
    }
    game.CloseInput();
    EXPECT_TRUE(game.ReadToEnd().empty()) << "no line without its go";
    EXPECT_EQ(game.Wait(), 0) << "the end of the input ends the run";
    EXPECT_EQ(game.Stderr(), "");
    const nlohmann::json last = nlohmann::json::parse(driven.back());
    EXPECT_TRUE(last["gameStarted"].get<bool>()) << "B at tick 0 started play";
    EXPECT_EQ(last["computer"], "easy");
    EXPECT_EQ(last["rules"], "match");
    EXPECT_GT(fired, 0) << "the serve never came near the player's flippers";
    EXPECT_EQ(Lines(ReadFileBytes(scratch.Path("t.jsonl"))), driven) << "--trace holds the same lines";

    GameRun replay;
    ASSERT_EQ(replay.Run({"--headless", "--play", demo, "--frames", std::to_string(Ticks), "--trace",
                          replay.Path("replay.jsonl")}),
              0)
        << replay.Stderr();
    EXPECT_EQ(Lines(ReadFileBytes(replay.Path("replay.jsonl"))), driven)
        << "the recording replays the driven run";
}

TEST(Drive, TheInputEndsTheRunAndABadLineIsRefusedByItsNumber) {
    const std::string tooManyEvents = [] {
        std::string text;
        for (int i = 0; i <= 4096; ++i)
            text += "0 move 1 1\n";
        return text;
    }();
    const struct {
        const char* what;
        std::string input;
        std::size_t lines;
        int code;
        const char* message;
    } cases[] = {
        {"no input", "", 0, 0, nullptr},
        {"two ticks", "go\ngo\n", 2, 0, nullptr},
        {"comments, blank lines, CR LF", "# tick 0\n\n0 key 66 1\r\n0 key 66 0\r\ngo\r\n", 1, 0, nullptr},
        {"events without their go", "go\n1 key 66 1\n", 1, 0, nullptr},
        {"a tick behind", "0 key 66 1\ngo\n0 key 66 0\ngo\n", 1, 2,
         "standard input:3: an event for tick 0, but 1 tick is complete"},
        {"a tick ahead", "go\ngo\n3 key 66 0\ngo\n", 2, 2,
         "standard input:3: an event for tick 3, but 2 ticks are complete"},
        {"an unknown kind", "go\ngo\n2 jump 3 1\n", 2, 2, "standard input:3: unknown event kind 'jump'"},
        {"go misspelt", "gone\n", 0, 2, "standard input:1: "},
        {"a NUL byte", std::string("go\n1 key 66", 11) + '\0' + " 1\n", 1, 2, "standard input:2: a NUL byte"},
        {"a line too long", std::string(5000, '1') + "\n", 0, 2, "standard input:1: line too long"},
        {"a line without end", std::string(100000, '1'), 0, 2, "standard input:1: line too long"},
        {"input ends inside a line", "go\n1 key 66", 1, 2,
         "standard input:2: the input ends inside this line"},
        {"too many events for one tick", tooManyEvents, 0, 2, "standard input:4097: more than 4096 events"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        DrivenGame game(scratch, {});
        // The lines fit the pipe, so all of the input goes before any output is read.
        game.Send(c.input);
        game.CloseInput();
        EXPECT_EQ(game.ReadToEnd().size(), c.lines) << c.what;
        EXPECT_EQ(game.Wait(), c.code) << c.what;
        const std::string err = game.Stderr();
        if (c.message == nullptr) {
            EXPECT_EQ(err, "") << c.what;
        } else {
            EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        }
    }
}

TEST(Drive, RefusesOptionsThatGiveItAnotherInputOrEnd) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--drive"}, "--drive runs with no window: give --headless too"},
        {{"--headless", "--drive", "--frames", "5"}, "--frames cannot go with it"},
        {{"--headless", "--drive", "--play", "x.demo"}, "--play cannot go with it"},
        {{"--headless", "--drive", "--timedemo", "x.demo"}, "--timedemo cannot go with it"},
    };
    for (const auto& c : cases) {
        GameRun run;
        EXPECT_EQ(run.Run(c.args), 2) << c.args[0];
        EXPECT_NE(run.Stderr().find(c.message), std::string::npos) << run.Stderr();
    }
}

TEST(Drive, TheExamplePlayerPlaysAMatch) {
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3";
    ScratchFolder scratch;
    const std::string command = "cd '" + GameRun::DataDir() +
                                "' && RINKVANE='" RINKVANE_BINARY "' python3 '" + GameRun::SourceDir() +
                                "/docs/examples/reflex_player.py' 300 --computer easy > '" +
                                scratch.Path("out") + "' 2> '" + scratch.Path("err") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(scratch.Path("err"));
    EXPECT_EQ(ReadFileBytes(scratch.Path("out")).rfind("after 300 ticks: player ", 0), 0u)
        << ReadFileBytes(scratch.Path("out"));
    EXPECT_EQ(ReadFileBytes(scratch.Path("err")), "");
}

} // namespace
