#pragma once

#include <gtest/gtest.h>

#include "Game.h"
#include "Player.h"
#include "ShippedData.h"

/// The game made as the program makes it, from the shipped data folder: no window, no
/// OpenGL, one tick at a time. The game only reads there.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game(DataFolder(ShippedDataFolder()));
        game->Start();
    }

    void TearDown() override { delete game; }

    /// `count` ticks of the game.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            game->Tick();
    }
    void Key(int code) { game->OnKeyboard(code, true); }

    Game* game = nullptr;
};
