// The computer's levels against scripted players: whole headless matches, goals
// counted. What a level changes is only when the computer fires, so the same player
// meets each level with the same flippers and the same serves. The match-rules cases
// play the scripted people of tests/scripted; the open-rules ones the tricks a player
// finds against the computer.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "BoardLayout.h"
#include "GameFixture.h"
#include "MatchRules.h"
#include "ScriptedPlayer.h"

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

    /// The player's flippers stand at x = +pivot, z = +-pivot; one within reach of a
    /// puck's centre is fired by the reacting player.
    static bool Near(const Puck& puck, float z) {
        const float dx = puck.m_x - BoardLayout::FlipperPivotX;
        const float dz = puck.m_z - z;
        return std::sqrt(dx * dx + dz * dz) < MatchRule::ReachDistance;
    }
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

/// Each level against each scripted person over whole matches under match rules, as
/// docs/computer.md promises them: a few seeds a person, since one serve decides little.
/// bench/computer_levels plays many more for the docs' table.
class LevelsUnderMatchRules : public ::testing::Test {
protected:
    static constexpr std::uint64_t Seeds = 16;

    enum class Person { Idle, Novice, Steady, RandomClicker };
    static ScriptedPlayer Make(Person person, TableEnd end, std::uint64_t seed) {
        switch (person) {
        case Person::Idle:
            break;
        case Person::Novice:
            return ScriptedPlayer::Reacting(end, NoviceReflexes, seed);
        case Person::Steady:
            return ScriptedPlayer::Reacting(end, SteadyReflexes, seed);
        case Person::RandomClicker:
            return ScriptedPlayer::RandomClicker(end, RandomClickOneInTicks, seed);
        }
        return ScriptedPlayer::Idle(end);
    }

    struct Tally {
        int computerWins = 0;
        int personWins = 0;
        unsigned personGoals = 0;
        unsigned computerGoals = 0;
    };

    /// `person` at the right end against `level`, one match a seed.
    static Tally Play(ComputerLevel level, Person person) {
        Tally tally;
        for (std::uint64_t seed = 1; seed <= Seeds; ++seed) {
            Game game{DataFolder(ShippedDataFolder())};
            game.SetComputerLevel(level);
            ScriptedPlayer right = Make(person, TableEnd::Right, seed);
            ScriptedPlayer left = ScriptedPlayer::Idle(TableEnd::Left);
            // A match can run to the cap: a puck caught circling within a flipper's
            // reach is never served again. It counts as won by neither side.
            const MatchScore score = PlayMatch(game, right, left);
            tally.computerWins += score.left > score.right ? 1 : 0;
            tally.personWins += score.right > score.left ? 1 : 0;
            tally.personGoals += score.right;
            tally.computerGoals += score.left;
        }
        return tally;
    }
};

TEST_F(LevelsUnderMatchRules, EachLevelMeetsThePeopleItIsMadeFor) {
    enum class Expect { ComputerWinsAll, ComputerWinsMost, PersonWinsMost };
    struct Case {
        ComputerLevel level;
        Person person;
        Expect expect;
        /// The person scores nothing at all.
        bool shutOut;
        const char* why;
    };
    const Case cases[] = {
        {ComputerLevel::Easy, Person::Idle, Expect::ComputerWinsAll, false,
         "easy returns its serves and scores against a player who does nothing"},
        {ComputerLevel::Easy, Person::Novice, Expect::PersonWinsMost, false, "a novice beats easy"},
        {ComputerLevel::Normal, Person::Idle, Expect::ComputerWinsAll, true,
         "normal lets no goal in by itself"},
        {ComputerLevel::Hard, Person::Idle, Expect::ComputerWinsAll, true, "nor does hard"},
        {ComputerLevel::Hard, Person::Steady, Expect::ComputerWinsMost, false, "hard beats a steady player"},
    };
    for (const Case& c : cases) {
        const Tally t = Play(c.level, c.person);
        SCOPED_TRACE(testing::Message() << c.why << ": computer won " << t.computerWins << " of " << Seeds
                                        << ", goals " << t.personGoals << " - " << t.computerGoals);
        switch (c.expect) {
        case Expect::ComputerWinsAll:
            EXPECT_EQ(t.computerWins, static_cast<int>(Seeds));
            break;
        case Expect::ComputerWinsMost:
            EXPECT_GT(t.computerWins, static_cast<int>(Seeds) / 2);
            break;
        case Expect::PersonWinsMost:
            EXPECT_GT(t.personWins, static_cast<int>(Seeds) / 2);
            break;
        }
        if (c.shutOut) {
            EXPECT_EQ(t.personGoals, 0u);
        } else if (c.person == Person::Idle) {
            EXPECT_GT(t.personGoals, 0u) << "the computer's own misses count for the one who does nothing";
        }
    }
}

TEST_F(LevelsUnderMatchRules, EasyConcedesMostToEveryoneWhoPlays) {
    // Against anyone who clicks, easy lets in more goals than normal or hard; between
    // normal and hard the people here cannot tell (docs/computer.md).
    for (Person person : {Person::Novice, Person::Steady, Person::RandomClicker}) {
        const unsigned easy = Play(ComputerLevel::Easy, person).personGoals;
        for (ComputerLevel level : {ComputerLevel::Normal, ComputerLevel::Hard})
            EXPECT_GT(easy, Play(level, person).personGoals)
                << "person " << static_cast<int>(person) << " against " << ComputerLevelName(level);
    }
}

TEST_F(LevelsUnderMatchRules, TwoEqualSteadyPlayersBothScore) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        Game game{DataFolder(ShippedDataFolder())};
        game.SetTwoPlayers(true);
        ScriptedPlayer right = ScriptedPlayer::Reacting(TableEnd::Right, SteadyReflexes, seed);
        ScriptedPlayer left = ScriptedPlayer::Reacting(TableEnd::Left, SteadyReflexes, seed + 1000);
        const MatchScore score = PlayMatch(game, right, left);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << score.right << " - " << score.left);
        EXPECT_TRUE(score.finished);
        EXPECT_GT(score.left, 0u);
        EXPECT_GT(score.right, 0u);
        EXPECT_GT(left.Clicks(), 0) << "player 2 plays through Q and W";
    }
}

TEST_F(LevelsUnderMatchRules, AScriptedMatchReplaysExactlyFromItsSeed) {
    std::uint64_t hashes[2] = {};
    for (std::uint64_t& hash : hashes) {
        Game game{DataFolder(ShippedDataFolder())};
        ScriptedPlayer right = ScriptedPlayer::Reacting(TableEnd::Right, NoviceReflexes, 7);
        ScriptedPlayer left = ScriptedPlayer::Idle(TableEnd::Left);
        PlayMatch(game, right, left);
        hash = HashGameState(game);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
