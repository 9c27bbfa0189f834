// An X server started without -noreset, as xvfb-run and many display managers start
// one, resets when its last client leaves and refuses connections while it does. The
// game, the only client, must start on it every time.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "GameRun.h"

namespace {

/// An Xvfb of this test's own on a free display, which it picks itself and names
/// when it is ready for clients. This test never connects to it.
class ResettingServer {
public:
    ResettingServer() {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        pollfd wait = {ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 30000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~ResettingServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    /// Empty when no server could be started.
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST(ResettingServer, SixtyStartsInARowAllOpenTheirWindow) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb";
    ResettingServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", server.Display().c_str(), 1);

    int started = 0;
    std::string failures;
    for (int i = 0; i < 60; ++i) {
        GameRun game;
        const int code = game.Run({"--frames", "3"}, GameRun::DataDir(), 120);
        if (code == 0)
            ++started;
        else
            failures +=
                "start " + std::to_string(i + 1) + ": code " + std::to_string(code) + ": " + game.Stderr();
    }

    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    EXPECT_EQ(started, 60) << failures;
}

} // namespace
