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
    /// From 0.01 in steps of 0.001 the top, 0.1, is ninety presses away; a few more
    /// are what a player leaning on the key sends.
    static constexpr int StrengthPressesToTop = 100;

    /// One match of `script` against `level` from the start, goals as the scores tell;
    /// with `topStrength` the player first presses 5 and 8 until their flippers hit as
    /// hard as they can.
    Goals Play(Script script, ComputerLevel level, bool topStrength = false, unsigned seed = 20) {
        game->SetComputerLevel(level);
        Key('B');
        for (int press = 0; topStrength && press < StrengthPressesToTop; ++press) {
            Key('5');
            Key('8');
        }
        std::mt19937 random(seed);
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
                for (std::uint32_t i = 0; i < game->PuckCount(); ++i) {
                    const Puck& puck = game->Pucks()[i];
                    if (Near(puck, BoardLayout::FlipperPivotZ) && pendingNear == 0 &&
                        !game->Flippers()[0].IsFiring())
                        pendingNear = 1 + static_cast<int>(random() % ReactionTicks);
                    if (Near(puck, -BoardLayout::FlipperPivotZ) && pendingFar == 0 &&
                        !game->Flippers()[3].IsFiring())
                        pendingFar = 1 + static_cast<int>(random() % ReactionTicks);
                }
                break;
            }
            game->Tick();
        }
        return {game->Players()[0].Score(), game->Players()[1].Score()};
    }
};

TEST_F(ComputerLevels, DStepsThroughTheLevelsByTheirNamesAndRoundAgain) {
    EXPECT_STREQ(ComputerLevelName(game->Level()), "normal") << "a new game meets today's computer";
    const char* const seen[] = {"hard", "expert", "easy", "normal"};
    for (const char* name : seen) {
        Key('d');
        EXPECT_STREQ(ComputerLevelName(game->Level()), name);
        ComputerLevel parsed = ComputerLevel::Normal;
        ASSERT_TRUE(ComputerLevelFromName(name, parsed));
        EXPECT_EQ(parsed, game->Level());
    }
    ComputerLevel untouched = ComputerLevel::Hard;
    for (const char* bad : {"", "Hard", "hard ", "medium"})
        EXPECT_FALSE(ComputerLevelFromName(bad, untouched)) << bad;
    EXPECT_EQ(untouched, ComputerLevel::Hard);
    // The shell sets the chosen level before the game starts.
    Game chosen{DataFolder(ShippedDataFolder())};
    chosen.SetComputerLevel(ComputerLevel::Easy);
    chosen.Start();
    EXPECT_EQ(chosen.Level(), ComputerLevel::Easy) << "a start keeps the level the shell chose";
}

TEST_F(ComputerLevels, EasierLevelsConcedeMoreAndTheReactingPlayerBeatsEasy) {
    // The reflexes alone: the expert meets the scripted players in ExpertTest.cpp.
    constexpr int ReflexLevels = static_cast<int>(ComputerLevel::Hard) + 1;
    Goals results[4][ReflexLevels];
    for (int s = 0; s < 4; ++s) {
        for (int l = 0; l < ReflexLevels; ++l) {
            delete game;
            game = new Game(DataFolder(ShippedDataFolder()));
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

TEST_F(ComputerLevels, HardBeatsTheTricksThatBeatNormal) {
    // The tricks a player finds against the normal computer: the right button fired
    // every 10-20 ticks, and the own flippers held at the top strength while clicking.
    struct Trick {
        Script script;
        bool topStrength;
        const char* name;
    };
    const Trick tricks[] = {{Script::RightButtonTrick, false, "right button every 10-20 ticks"},
                            {Script::RightButtonTrick, true, "right button trick at the top strength"},
                            {Script::RandomClicks, true, "random clicks at the top strength"}};
    // A small change of timing decides a whole serve, so one seed's match says little:
    // the goals of four matches, each with the trick's own timings, are summed.
    constexpr unsigned Seeds[] = {1, 2, 3, 4};
    for (const Trick& trick : tricks) {
        Goals sum;
        for (unsigned seed : Seeds) {
            delete game;
            game = new Game(DataFolder(ShippedDataFolder()));
            game->Start();
            const Goals goals = Play(trick.script, ComputerLevel::Hard, trick.topStrength, seed);
            EXPECT_FLOAT_EQ(game->Flippers()[0].Strength(), trick.topStrength ? 0.1f : 0.01f) << trick.name;
            sum.player += goals.player;
            sum.computer += goals.computer;
        }
        std::printf("| %s | %u - %u |\n", trick.name, sum.player, sum.computer);
        EXPECT_GT(sum.computer, sum.player) << trick.name << ": the hard computer wins";
    }
}

} // namespace
