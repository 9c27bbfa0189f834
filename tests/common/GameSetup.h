#pragma once

#include <cstdint>

#include "Game.h"

/// The tests' way into the game's state, for a case the keys cannot reach quickly: a
/// puck put where a goal or a firing zone is, a score given, a flipper fired. The game
/// itself reads only its own fields; everything else reads them through its accessors.
class GameSetup {
public:
    explicit GameSetup(Game& game) : m_game(game) {}

    Puck* Pucks() const { return m_game.m_pucks; }
    std::uint32_t& PuckCount() const { return m_game.m_puckCount; }
    Player* Players() const { return m_game.m_players; }
    Flipper* Flippers() const { return m_game.m_flippers; }
    bool& ComputerArmed() const { return m_game.m_computerArmed; }
    float& Yaw() const { return m_game.m_local.yaw; }
    bool& TwoPlayers() const { return m_game.m_twoPlayers; }
    /// The expert's advice for the game as it stands, whatever the level.
    Game::ExpertAdvice ExpertThinking() const { return m_game.ExpertThinking(); }

private:
    Game& m_game;
};
