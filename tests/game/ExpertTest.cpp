// The expert computer: its look-ahead only reads the game, allocates nothing, replays
// exactly, and the expert beats the scripted people by two goals to one while one who
// does nothing scores nothing against it. The cost of its thinking is measured by
// bench/expert_thinking, not here.

#include "AllocationCount.h"
#include "GameFixture.h"
#include "GameSetup.h"
#include "ScriptedPlayer.h"

namespace {

/// Four pucks in play against the expert, both of the user's flippers swinging.
class ExpertFourPucks : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->SetComputerLevel(ComputerLevel::Expert);
        Key('B');
        for (int i = 0; i < 3; ++i)
            Key('L');
        GameSetup(*game).Flippers()[0].Fire();
        GameSetup(*game).Flippers()[3].Fire();
    }
};

TEST_F(ExpertFourPucks, ThinkingLeavesTheGameAsItWasAndGivesTheSameAdviceTwice) {
    int fired = 0;
    for (int tick = 0; tick < 600; ++tick) {
        const std::uint64_t before = HashGameState(*game);
        const auto first = GameSetup(*game).ExpertThinking();
        const auto second = GameSetup(*game).ExpertThinking();
        ASSERT_EQ(HashGameState(*game), before) << "tick " << tick;
        ASSERT_EQ(first.fire, second.fire) << "tick " << tick;
        ASSERT_EQ(first.hold, second.hold) << "tick " << tick;
        fired += first.fire != 0 ? 1 : 0;
        game->Tick();
    }
    EXPECT_GT(fired, 0) << "four pucks give the look-ahead something to fire at";
}

TEST_F(ExpertFourPucks, TicksAllocateNothing) {
    Frames(2); // the first ticks may touch lazily made state outside the game
    AllocationCount::Start();
    Frames(500);
    EXPECT_EQ(AllocationCount::Stop(), 0);
}

/// Whole matches under match rules against the people of tests/scripted.
class ExpertAgainstPeople : public ::testing::Test {
protected:
    static constexpr std::uint64_t Seeds = 16;
    /// About one click in sixteen ticks.
    static constexpr int RandomClickOneInTicks = 16;

    struct Goals {
        unsigned person = 0;
        unsigned computer = 0;
    };

    template <typename MakePlayer> static Goals Play(MakePlayer make) {
        Goals goals;
        for (std::uint64_t seed = 1; seed <= Seeds; ++seed) {
            Game game{DataFolder(ShippedDataFolder())};
            game.SetComputerLevel(ComputerLevel::Expert);
            ScriptedPlayer right = make(seed);
            ScriptedPlayer left = ScriptedPlayer::Idle(TableEnd::Left);
            const MatchScore score = PlayMatch(game, right, left);
            goals.person += score.right;
            goals.computer += score.left;
        }
        return goals;
    }
};

TEST_F(ExpertAgainstPeople, BeatsEveryoneByTwoGoalsToOneAndLetsNoneInByItself) {
    struct Case {
        const char* person;
        ScriptedPlayer (*make)(std::uint64_t seed);
    };
    const Case cases[] = {
        {"steady",
         [](std::uint64_t seed) { return ScriptedPlayer::Reacting(TableEnd::Right, SteadyReflexes, seed); }},
        {"novice",
         [](std::uint64_t seed) { return ScriptedPlayer::Reacting(TableEnd::Right, NoviceReflexes, seed); }},
        {"random clicker",
         [](std::uint64_t seed) {
             return ScriptedPlayer::RandomClicker(TableEnd::Right, RandomClickOneInTicks, seed);
         }},
    };
    for (const Case& c : cases) {
        const Goals goals = Play(c.make);
        SCOPED_TRACE(testing::Message() << c.person << ": " << goals.person << " - " << goals.computer);
        EXPECT_GE(goals.computer, 2 * goals.person);
        EXPECT_GT(goals.computer, 0u);
    }
    const Goals idle = Play([](std::uint64_t) { return ScriptedPlayer::Idle(TableEnd::Right); });
    EXPECT_EQ(idle.person, 0u) << "a player who does nothing scores nothing";
    EXPECT_EQ(idle.computer, Seeds * Player::WinningScore) << "and loses every match";
}

TEST_F(ExpertAgainstPeople, AMatchReplaysExactly) {
    std::uint64_t hashes[2] = {};
    for (std::uint64_t& hash : hashes) {
        Game game{DataFolder(ShippedDataFolder())};
        game.SetComputerLevel(ComputerLevel::Expert);
        ScriptedPlayer right = ScriptedPlayer::Reacting(TableEnd::Right, NoviceReflexes, 3);
        ScriptedPlayer left = ScriptedPlayer::Idle(TableEnd::Left);
        const MatchScore score = PlayMatch(game, right, left);
        hash = HashGameState(game, score.ticks);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
