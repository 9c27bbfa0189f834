// Match rules, tick by tick: the win at 5 that ends the match, the new match, the
// serves that come by themselves and alternate between the ends, and a puck served
// again when it has neither come within a flipper's reach nor been struck. Open rules take none of these
// steps: the rest of the game tests, and the pinned hash, play them.

#include <cmath>

#include "BoardLayout.h"
#include "GameFixture.h"
#include "GameSetup.h"
#include "MatchRules.h"

namespace {

using MatchRule::ServeCountTicks;
using MatchRule::StallTicks;

class MatchRules : public GameFixture {
protected:
    void SetUp() override {
        game = new Game(DataFolder(ShippedDataFolder()));
        game->SetRules(RuleSet::Match);
        game->Start();
        const float* v = game->Scene().BoardVertices();
        lowGoalX = v[BoardLayout::LowGoalLine * 4];
        highGoalX = v[BoardLayout::GoalMouthHighSide * 4];
    }

    /// Puck `index` at rest just past a goal line, in the middle of the mouth.
    void IntoGoal(std::uint32_t index, bool computersEnd) {
        Puck& p = GameSetup(*game).Pucks()[index];
        p.ReturnToStart();
        p.SetSpeed(0.0f);
        p.m_x = computersEnd ? lowGoalX - 0.5f : highGoalX + 0.5f;
        p.m_z = 0.0f;
    }

    /// Both sides one goal short of the win, three pucks in play: puck 0 into the
    /// computer's goal (the user's fifth point), puck 1 into the user's, puck 2 at large.
    void WinWithThreePucksInPlay() {
        Key('B');
        for (int i = 0; i < 4; ++i) {
            GameSetup(*game).Players()[0].AddPoint();
            GameSetup(*game).Players()[1].AddPoint();
        }
        GameSetup(*game).PuckCount() = 3;
        IntoGoal(0, true);
        IntoGoal(1, false);
        Frames(1);
    }

    /// The first puck served and then sent up and down the middle line, off the walls,
    /// far from every flipper: a rally that stalls.
    Puck& ServedToStall() {
        Key('B');
        Key('P');
        Puck& puck = GameSetup(*game).Pucks()[0];
        puck.SetDirections(Vector3(0.0, 0.0, 0.1f));
        return puck;
    }

    bool AnyPuckInPlay() const {
        for (std::uint32_t i = 0; i < game->PuckCount(); ++i)
            if (!game->Pucks()[i].m_parked)
                return true;
        return false;
    }

    FrameDescription frame{};
    float lowGoalX = 0.0f;
    float highGoalX = 0.0f;
};

TEST_F(MatchRules, FiveWinsTheMatchParksEveryPuckFreezesTheScoresAndServesNoMore) {
    WinWithThreePucksInPlay();
    EXPECT_EQ(game->MatchWinner(), 1);
    EXPECT_EQ(game->Players()[1].Score(), 5u);
    EXPECT_EQ(game->Players()[0].Score(), 4u) << "puck 1 was parked before its goal counted";
    EXPECT_FALSE(AnyPuckInPlay());
    game->Describe(frame);
    EXPECT_TRUE(frame.winnerHolds);
    EXPECT_EQ(frame.winner, 1);
    EXPECT_EQ(frame.serveCountdownSeconds, 0);
    EXPECT_FALSE(frame.waitingForServe);

    const unsigned serves = game->Serves();
    for (int tick = 0; tick < StallTicks + 2 * ServeCountTicks; ++tick) {
        game->Tick();
        ASSERT_EQ(game->ServeCountdown(), 0) << "no count after a win, tick " << tick;
    }
    EXPECT_EQ(game->Serves(), serves);
    EXPECT_FALSE(AnyPuckInPlay());
    EXPECT_EQ(game->Players()[1].Score(), 5u);
    EXPECT_EQ(game->Players()[0].Score(), 4u);
    EXPECT_TRUE(game->Players()[1].HasWon());
    EXPECT_FALSE(game->Players()[0].HasWon()) << "the panel names one winner";
}

TEST_F(MatchRules, PAndBStartTheNextMatchFromNil) {
    struct Case {
        int key;
        bool servedAtOnce;
    };
    for (const Case c : {Case{'P', true}, Case{'B', false}}) {
        SCOPED_TRACE(static_cast<char>(c.key));
        TearDown();
        SetUp();
        WinWithThreePucksInPlay();
        Key(c.key);
        EXPECT_EQ(game->MatchWinner(), -1);
        EXPECT_EQ(game->Players()[0].Score(), 0u);
        EXPECT_EQ(game->Players()[1].Score(), 0u);
        EXPECT_EQ(AnyPuckInPlay(), c.servedAtOnce);
        EXPECT_EQ(game->ServeCountdown(), c.servedAtOnce ? 0 : ServeCountTicks);
        Frames(ServeCountTicks);
        EXPECT_TRUE(AnyPuckInPlay()) << "served at once or after the count";
        Frames(1);
        EXPECT_FALSE(game->Players()[0].HasWon());
        EXPECT_FALSE(game->Players()[1].HasWon());
    }
}

TEST_F(MatchRules, ServesComeACountAfterBAndAfterTheGoalThatLeavesNoPuckInPlay) {
    Key('B');
    EXPECT_EQ(game->PuckCount(), 0u) << "the table waits for the first serve";
    Frames(ServeCountTicks - 1);
    game->Describe(frame);
    EXPECT_EQ(frame.serveCountdownSeconds, 1);
    EXPECT_EQ(game->Serves(), 0u);
    Frames(1);
    EXPECT_EQ(game->Serves(), 1u);
    EXPECT_TRUE(AnyPuckInPlay());
    EXPECT_EQ(game->ServeCountdown(), 0);

    // Two pucks in play, one scores: the other plays on, and nothing is counted.
    GameSetup(*game).PuckCount() = 2;
    IntoGoal(0, true);
    GameSetup(*game).Pucks()[1].m_x = 0.0f;
    GameSetup(*game).Pucks()[1].m_z = 0.0f;
    Frames(1);
    EXPECT_EQ(game->Players()[1].Score(), 1u);
    EXPECT_EQ(game->ServeCountdown(), 0);
    IntoGoal(1, false);
    Frames(1);
    EXPECT_EQ(game->Players()[0].Score(), 1u);
    EXPECT_EQ(game->ServeCountdown(), ServeCountTicks) << "the count starts with the last goal";
    Frames(ServeCountTicks - 1);
    EXPECT_FALSE(AnyPuckInPlay());
    Frames(1);
    EXPECT_EQ(game->Serves(), 2u);
    EXPECT_EQ(game->PuckCount(), 1u);
    EXPECT_TRUE(AnyPuckInPlay());
}

TEST_F(MatchRules, ServesAlternateBetweenTheEndsAndReachTheirFlippers) {
    Key('B');
    GameSetup(*game).TwoPlayers() = true; // nobody plays the left end: see where each serve goes
    int lastEnd = 0;
    for (int serve = 0; serve < 4; ++serve) {
        SCOPED_TRACE(serve);
        Key('P');
        // The puck slides from the spot toward the end it is served to.
        const Puck& puck = game->Pucks()[0];
        EXPECT_FLOAT_EQ(puck.m_x, MatchRule::ServeX);
        EXPECT_FLOAT_EQ(puck.m_z, MatchRule::ServeZ);
        Frames(60);
        const int end = puck.m_x > MatchRule::ServeX ? 1 : -1;
        EXPECT_EQ(end, serve % 2 == 0 ? 1 : -1) << "the user's end first, then by turns";
        EXPECT_NE(end, lastEnd);
        lastEnd = end;
        // Followed on, it passes within reach of one of that end's flippers.
        bool reached = false;
        for (int tick = 0; tick < 200 && !reached && !puck.m_parked; ++tick) {
            const float dx = puck.m_x - end * BoardLayout::FlipperPivotX;
            const float dz = std::fabs(puck.m_z) - BoardLayout::FlipperPivotZ;
            reached = std::sqrt(dx * dx + dz * dz) <= MatchRule::ReachDistance;
            Frames(1);
        }
        EXPECT_TRUE(reached);
    }
    EXPECT_EQ(game->Serves(), 4u);
}

TEST_F(MatchRules, APuckNoFlipperReachesIsServedAgain) {
    Puck& puck = ServedToStall();
    const unsigned serves = game->Serves();
    Frames(StallTicks - 1);
    EXPECT_EQ(game->Serves(), serves);
    EXPECT_EQ(game->LongestStall(), StallTicks - 1);
    EXPECT_FLOAT_EQ(puck.m_x, 0.0f);
    Frames(1);
    EXPECT_EQ(game->Serves(), serves + 1);
    EXPECT_EQ(game->LongestStall(), 0);
    EXPECT_EQ(game->View().match.lastReserveTick, game->View().match.ticks) << "the board tells it";
}

TEST_F(MatchRules, PServesAFreshRallyWhateverTheStallBefore) {
    ServedToStall();
    Frames(StallTicks - 30);
    Key('P');
    GameSetup(*game).Pucks()[0].SetDirections(Vector3(0.0, 0.0, 0.1f));
    const unsigned serves = game->Serves();
    Frames(60);
    EXPECT_EQ(game->Serves(), serves) << "served again " << game->LongestStall() << " ticks into its rally";
    EXPECT_EQ(game->LongestStall(), 60);
}

/// The square of the distance from `puck`'s centre to flipper 1's pivot.
float FromFlipper1Squared(const Puck& puck) {
    const float dx = puck.m_x - BoardLayout::FlipperPivotX;
    const float dz = puck.m_z - BoardLayout::FlipperPivotZ;
    return dx * dx + dz * dz;
}

TEST_F(MatchRules, APuckCaughtAgainstAFlipperIsServedAgainThoughItRattlesInAndOutOfReach) {
    using MatchRule::AwayDistance;
    using MatchRule::ReachDistance;
    Key('B');
    Key('P');
    // As a random clicker's match against the easy computer left it (seed 14): a puck
    // struck every tick by flipper 1's tip, bounced a full radius a tick across it.
    Puck& puck = GameSetup(*game).Pucks()[0];
    puck.m_x = 3.5607f;
    puck.m_z = 1.4591f;
    puck.SetSpeed(-10.0f);
    puck.SetDirections(Vector3(-0.997, 0.0, 0.081));
    Frames(1);
    ASSERT_EQ(game->LongestStall(), 0) << "it came within reach from the serve's spot";
    const unsigned serves = game->Serves();
    int timesIntoReach = 0;
    bool wasInReach = true;
    for (int tick = 1; tick < StallTicks; ++tick) {
        // The player fires at it now and then: the strokes touch it but do not free it.
        game->OnMouseButton(0, tick % 32 == 0);
        game->Tick();
        const float squared = FromFlipper1Squared(puck);
        ASSERT_LE(squared, AwayDistance * AwayDistance) << "still caught, tick " << tick;
        const bool inReach = squared <= ReachDistance * ReachDistance;
        timesIntoReach += inReach && !wasInReach ? 1 : 0;
        wasInReach = inReach;
    }
    EXPECT_EQ(game->Serves(), serves);
    EXPECT_EQ(game->LongestStall(), StallTicks - 1);
    EXPECT_GT(timesIntoReach, 100) << "it kept coming within reach, but never from away";
    Frames(1);
    EXPECT_EQ(game->Serves(), serves + 1);
    EXPECT_EQ(game->View().match.lastReserveTick, game->View().match.ticks) << "the board tells it";
}

TEST_F(MatchRules, APuckThatComesToAFlipperLateInTheStallIsPlayedOn) {
    using BoardLayout::FlipperPivotX;
    using BoardLayout::FlipperPivotZ;
    struct Case {
        const char* what;
        float x;
        float z;
        Vector3 direction; // against the motion: a settled puck slides backwards
        bool withinReach;  // when the count starts over
    };
    const Case cases[] = {
        {"from the middle at the pivot: within reach before any touch", 0.5f, FlipperPivotZ - 1.0f,
         Vector3(-1.0, 0.0, 0.0), true},
        {"along the end at the tip: struck before it is within reach", FlipperPivotX - 0.5f, 0.3f,
         Vector3(0.0, 0.0, -1.0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Stalled until shortly before the stall time, then sent at flipper 1 from away.
        Puck& puck = ServedToStall();
        const unsigned serves = game->Serves();
        Frames(StallTicks - 30);
        puck.m_x = c.x;
        puck.m_z = c.z;
        puck.SetSpeed(-1.08f);
        puck.SetDirections(c.direction);
        int tick = 0;
        while (game->LongestStall() != 0 && tick < 30) {
            game->Tick();
            ++tick;
        }
        ASSERT_LT(tick, 30) << "the count started over before the stall time";
        EXPECT_EQ(FromFlipper1Squared(puck) <= MatchRule::ReachDistance * MatchRule::ReachDistance,
                  c.withinReach);
        Frames(60);
        EXPECT_EQ(game->Serves(), serves) << "the stall time counts again from there";
    }
}

TEST_F(MatchRules, APlayerWhoDoesNothingScoresNothingAgainstTheNormalComputer) {
    Key('B');
    unsigned computerGoals = 0;
    for (int tick = 0; tick < 6000; ++tick) {
        game->Tick();
        ASSERT_EQ(game->Players()[1].Score(), 0u) << "tick " << tick;
        if (game->MatchWinner() >= 0) {
            computerGoals += game->Players()[0].Score();
            Key('B');
        }
    }
    EXPECT_GT(computerGoals, 0u) << "the serves reach the ends and the matches are played out";
}

TEST_F(GameFixture, OpenRulesLeaveTheMatchStateAtRest) {
    EXPECT_EQ(game->RulesPlayed(), RuleSet::Open) << "a game plays open rules unless the shell chooses";
    Key('B');
    GameSetup(*game).Pucks()[0].m_x = -100.0f;
    GameSetup(*game).Pucks()[0].m_z = 0.0f;
    for (int tick = 0; tick < StallTicks + ServeCountTicks; ++tick) {
        game->Tick();
        ASSERT_EQ(game->ServeCountdown(), 0);
        ASSERT_EQ(game->LongestStall(), 0);
    }
    EXPECT_EQ(game->Serves(), 0u);
    EXPECT_EQ(game->MatchWinner(), -1);
    EXPECT_TRUE(game->Pucks()[0].m_parked) << "the goal's puck stays parked until P";
}

TEST(RuleSetNames, ReadBackAndRefuseOthers) {
    EXPECT_EQ(RuleSetNames("|", "|"), "match|open");
    for (RuleSet rules : {RuleSet::Match, RuleSet::Open}) {
        RuleSet read = rules == RuleSet::Match ? RuleSet::Open : RuleSet::Match;
        ASSERT_TRUE(RuleSetFromName(RuleSetName(rules), read));
        EXPECT_EQ(read, rules);
    }
    RuleSet untouched = RuleSet::Open;
    for (const char* bad : {"", "Match", "open ", "closed"})
        EXPECT_FALSE(RuleSetFromName(bad, untouched)) << bad;
    EXPECT_EQ(untouched, RuleSet::Open);
}

} // namespace
