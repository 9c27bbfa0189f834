#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "GameWindow.h"
#include "Player.h"

/// A game window made as the program makes it, but in a scratch folder that holds
/// the shipped geometry files and no pictures: no window opens and OpenGL calls do
/// nothing, so the frame's motion and rules run headless, frame by frame.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/rinkvane-game-XXXXXX";
        m_dir = mkdtemp(pattern);
        const std::string copy = "cp '" + std::string(RINKVANE_SOURCE_DIR) + "/data/'*.txt '" + m_dir + "/'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
        ASSERT_EQ(getcwd(m_oldDir, sizeof m_oldDir), m_oldDir);
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        s_lastMouseX = 0;
        s_lastMouseY = 0;
        s_parkingSlot = 20.0f;
        testing::internal::CaptureStderr(); // the missing pictures are reported
        window = new GameWindow;
        window->OnCreate();
        testing::internal::GetCapturedStderr();
    }

    void TearDown() override {
        delete window;
        ASSERT_EQ(chdir(m_oldDir), 0);
        const std::string remove = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(std::system(remove.c_str()), 0);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            window->OnDisplay();
    }
    void Key(int code) { window->OnKeyboard(code, true); }

    GameWindow* window = nullptr;

private:
    std::string m_dir;
    char m_oldDir[4096] = {};
};
