// The computer's levels against scripted players: whole headless matches, goals
// counted. What a level changes is only when the computer fires, so the same player
// meets each level with the same flippers and the same serves.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "BoardLayout.h"
#include "GameFixture.h"

namespace {

/// A serve (P) every this many ticks, as a player at the table would put the puck back.
constexpr int ServeTicks = 400;
/// Six minutes of play at the 60 ticks a second the game is played at.
constexpr int MatchTicks = 60 * 60 * 6;

enum class Script { NoInput, RandomClicks, RightButtonTrick, Reacting };
constexpr Script Scripts[] = {Script::NoInput, Script::RandomClicks, Script::RightButtonTrick,
                              Script::Reacting};
const char* ScriptName(Script script) {
    switch (script) {
    case Script::NoInput:
        return "no input";
    case Script::RandomClicks:
        return "random clicks";
    case Script::RightButtonTrick:
        return "right button every 10-20 ticks";
    case Script::Reacting:
        return "fires at a puck near its flipper";
    }
    return "";
}

struct Goals {
    unsigned computer = 0;
    unsigned player = 0;
};

class ComputerLevels : public GameFixture {
protected:
    void Click(int button) {
        game->OnMouseButton(button, true);
        game->OnMouseButton(button, false);
    }

    /// The player's flippers stand at x = +pivot, z = +-pivot; one within this of a
    /// puck's centre is fired by the reacting player.
    static bool Near(const Puck& puck, float z) {
        const float dx = puck.m_x - BoardLayout::FlipperPivotX;
        const float dz = puck.m_z - z;
        return std::sqrt(dx * dx + dz * dz) < ReachDistance;
    }
    static constexpr float ReachDistance = 3.0f;
    /// A person's reaction: 1 to this many ticks after the puck comes near.
    static constexpr int ReactionTicks = 8;

    /// One match of `script` against `level` from the start, goals as the scores tell.
    Goals Play(Script script, ComputerLevel level) {
        game->m_computerLevel = level;
        Key('B');
        std::mt19937 random(20);
        int nextTrick = 10;
        int pendingNear = 0;
        int pendingFar = 0;
        for (int tick = 0; tick < MatchTicks; ++tick) {
            if (tick % ServeTicks == 0)
                Key('P');
            switch (script) {
            case Script::NoInput:
                break;
            case Script::RandomClicks:
                // About one click in fifteen ticks, either button.
                if (random() % 15 == 0)
                    Click(random() % 2 == 0 ? 0 : 2);
                break;
            case Script::RightButtonTrick:
                if (--nextTrick == 0) {
                    Click(2);
                    nextTrick = 10 + static_cast<int>(random() % 11);
                }
                break;
            case Script::Reacting:
                // A person's reaction takes a few ticks, never quite the same.
                if (pendingNear > 0 && --pendingNear == 0)
                    Key('3');
                if (pendingFar > 0 && --pendingFar == 0)
                    Key('4');
                for (std::uint32_t i = 0; i < game->m_puckCount; ++i) {
                    const Puck& puck = game->m_pucks[i];
                    if (Near(puck, BoardLayout::FlipperPivotZ) && pendingNear == 0 &&
                        !game->m_flippers[0].IsFiring())
                        pendingNear = 1 + static_cast<int>(random() % ReactionTicks);
                    if (Near(puck, -BoardLayout::FlipperPivotZ) && pendingFar == 0 &&
                        !game->m_flippers[3].IsFiring())
                        pendingFar = 1 + static_cast<int>(random() % ReactionTicks);
                }
                break;
            }
            game->Tick();
        }
        return {game->m_players[0].Score(), game->m_players[1].Score()};
    }
};

TEST_F(ComputerLevels, DStepsThroughTheLevelsByTheirNamesAndRoundAgain) {
    EXPECT_STREQ(ComputerLevelName(game->m_computerLevel), "normal") << "a new game meets today's computer";
    const char* const seen[] = {"hard", "easy", "normal", "hard"};
    for (const char* name : seen) {
        Key('d');
        EXPECT_STREQ(ComputerLevelName(game->m_computerLevel), name);
        ComputerLevel parsed = ComputerLevel::Normal;
        ASSERT_TRUE(ComputerLevelFromName(name, parsed));
        EXPECT_EQ(parsed, game->m_computerLevel);
    }
    ComputerLevel untouched = ComputerLevel::Hard;
    for (const char* bad : {"", "Hard", "hard ", "medium"})
        EXPECT_FALSE(ComputerLevelFromName(bad, untouched)) << bad;
    EXPECT_EQ(untouched, ComputerLevel::Hard);
    // The shell sets the chosen level before the game starts.
    Game chosen;
    chosen.m_computerLevel = ComputerLevel::Easy;
    chosen.Start();
    EXPECT_EQ(chosen.m_computerLevel, ComputerLevel::Easy) << "a start keeps the level the shell chose";
}

TEST_F(ComputerLevels, EasierLevelsConcedeMoreAndTheReactingPlayerBeatsEasy) {
    Goals results[4][ComputerLevelCount];
    for (int s = 0; s < 4; ++s) {
        for (int l = 0; l < ComputerLevelCount; ++l) {
            delete game;
            game = new Game;
            game->Start();
            results[s][l] = Play(Scripts[s], static_cast<ComputerLevel>(l));
        }
    }
    // The table docs/computer.md shows, as player - computer.
    std::printf("| player | easy | normal | hard |\n|---|---|---|---|\n");
    for (int s = 0; s < 4; ++s) {
        std::printf("| %s |", ScriptName(Scripts[s]));
        for (const Goals& g : results[s])
            std::printf(" %u - %u |", g.player, g.computer);
        std::printf("\n");
    }
    for (int s = 0; s < 4; ++s) {
        const Goals* r = results[s];
        SCOPED_TRACE(ScriptName(Scripts[s]));
        EXPECT_GE(r[0].player, r[1].player) << "easy concedes at least what normal does";
        EXPECT_GE(r[1].player, r[2].player) << "normal concedes at least what hard does";
        if (Scripts[s] == Script::RandomClicks || Scripts[s] == Script::Reacting) {
            EXPECT_GT(r[0].player, r[1].player);
            EXPECT_GT(r[1].player, r[2].player);
        }
    }
    const Goals& reactingOnEasy = results[3][0];
    EXPECT_GT(reactingOnEasy.player, reactingOnEasy.computer) << "a sensible player beats the easy computer";
}

} // namespace
