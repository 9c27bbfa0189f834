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
#include "OwnXServer.h"

namespace {

/// Started without -noreset, as xvfb-run and many display managers start one.
class ResettingServer : public OwnXServer {
public:
    ResettingServer() : OwnXServer("1024x768x24") {}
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
