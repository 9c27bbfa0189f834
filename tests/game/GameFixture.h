#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Game.h"
#include "Player.h"

/// The game made as the program makes it, in a scratch folder that holds the shipped
/// geometry files: no window, no OpenGL, one tick at a time.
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
        game = new Game;
        game->Start();
    }

    void TearDown() override {
        delete game;
        ASSERT_EQ(chdir(m_oldDir), 0);
        const std::string remove = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(std::system(remove.c_str()), 0);
    }

    /// `count` ticks of the game.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            game->Tick();
    }
    void Key(int code) { game->OnKeyboard(code, true); }

    Game* game = nullptr;

private:
    std::string m_dir;
    char m_oldDir[4096] = {};
};
