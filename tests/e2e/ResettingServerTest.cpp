// An X server started without -noreset, as xvfb-run and many display managers start
// one, resets when its last client leaves and refuses connections while it does. The
// game, the only client, must start on it every time.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "GameRun.h"
#include "OwnXServer.h"

namespace {

TEST(ResettingServer, SixtyStartsInARowAllOpenTheirWindow) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb";
    // Started as xvfb-run starts it, without -noreset; this test never connects to it.
    OwnXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    int started = 0;
    std::string failures;
    {
        DisplaySwitch use(server.Display());
        for (int i = 0; i < 60; ++i) {
            GameRun game;
            const int code = game.Run({"--frames", "3"}, GameRun::DataDir(), 120);
            if (code == 0)
                ++started;
            else
                failures += "start " + std::to_string(i + 1) + ": code " + std::to_string(code) + ": " +
                            game.Stderr();
        }
    }
    EXPECT_EQ(started, 60) << failures;
}

} // namespace
