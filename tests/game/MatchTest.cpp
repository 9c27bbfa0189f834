// Play over frames: goals, the winner flags the panel keeps, and the computer's
// reflex.

#include "GameFixture.h"
#include "GameSetup.h"

namespace {

class Match : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_EQ(game->Scene().BoardVertexCount(), 16u);
        const float* v = game->Scene().BoardVertices();
        lowGoalX = v[8 * 4 + 0];
        highGoalX = v[7 * 4 + 0];
        Key('B');
    }

    /// Puts puck 0 at rest just past a goal line in the middle of the goal mouth.
    void IntoGoal(bool computersEnd) {
        Puck& p = GameSetup(*game).Pucks()[0];
        p.ReturnToStart();
        p.SetSpeed(0.0f); // the first update then moves it by nothing
        p.m_x = computersEnd ? lowGoalX - 0.5f : highGoalX + 0.5f;
        p.m_z = 0.0f;
    }

    float lowGoalX = 0.0f;
    float highGoalX = 0.0f;
};

TEST_F(Match, AGoalAtEachEndScoresForTheOtherSideAndParksThePuck) {
    IntoGoal(true);
    Frames(1);
    EXPECT_EQ(game->Players()[1].Score(), 1u) << "USER scores at the computer's end";
    EXPECT_EQ(game->Players()[0].Score(), 0u);
    EXPECT_TRUE(game->Pucks()[0].m_parked);
    Frames(3); // parked: placed at the parking slots, scores no more
    EXPECT_EQ(game->Players()[1].Score(), 1u);
    EXPECT_GE(game->Pucks()[0].m_x, 20.0f);

    Key('P');
    IntoGoal(false);
    Frames(1);
    EXPECT_EQ(game->Players()[0].Score(), 1u) << "COMPUTER scores at the user's end";
}

TEST_F(Match, WinnerFlagFollowsTheFifthPointByAFrameAndGoesAFrameAfterR) {
    for (int goal = 1; goal <= 5; ++goal) {
        Key('P');
        IntoGoal(true);
        Frames(1);
        ASSERT_EQ(game->Players()[1].Score(), static_cast<unsigned>(goal));
    }
    // The panel of the frame that scored the fifth point drew no winner line and
    // then set the flag, so the next frame draws it.
    EXPECT_TRUE(game->Players()[1].HasWon());
    EXPECT_FALSE(game->Players()[0].HasWon());
    Frames(1);
    EXPECT_TRUE(game->Players()[1].HasWon());
    Key('R');
    // The next panel still draws the line (its flag is set), then clears it.
    EXPECT_TRUE(game->Players()[1].HasWon());
    Frames(1);
    EXPECT_FALSE(game->Players()[1].HasWon());
}

TEST_F(Match, PClearsWinnersForOneFrameOnly) {
    for (int i = 0; i < 5; ++i)
        GameSetup(*game).Players()[0].AddPoint();
    Frames(1);
    ASSERT_TRUE(game->Players()[0].HasWon());
    Key('P');
    EXPECT_FALSE(game->Players()[0].HasWon());
    Frames(1);
    EXPECT_TRUE(game->Players()[0].HasWon());
    EXPECT_EQ(game->Players()[0].Score(), 5u);
}

TEST_F(Match, TheLinesOverTheBoardKnowTheLastGoalForItsTicksAndTheFirstWinnerUntilR) {
    const TickView::Match& match = game->View().match;
    Frames(10);
    EXPECT_EQ(match.ticks, 10u);
    EXPECT_EQ(match.lastGoalSide, -1);
    IntoGoal(false);
    Frames(1);
    EXPECT_EQ(match.lastGoalSide, 0) << "the computer scores at the user's end";
    EXPECT_EQ(match.lastGoalTick, 11u);
    // Paused ticks do not count, so the goal's line waits with the game.
    Key(' ');
    Frames(50);
    EXPECT_EQ(match.ticks, 11u);
    Key(' ');

    // The computer to 5 first, then the user to 5: the computer stays the winner.
    for (int goal = 2; goal <= 5; ++goal) {
        Key('P');
        IntoGoal(false);
        Frames(1);
    }
    EXPECT_EQ(match.firstWinner, 0);
    for (int goal = 1; goal <= 5; ++goal) {
        Key('P');
        IntoGoal(true);
        Frames(1);
    }
    EXPECT_EQ(match.lastGoalSide, 1);
    EXPECT_EQ(match.lastGoalTick, match.ticks);
    EXPECT_EQ(match.firstWinner, 0) << "at 5-5 the side that reached 5 first";
    Key('P');
    Frames(1);
    EXPECT_EQ(match.firstWinner, 0) << "P leaves the scores, and the win";
    Key('R');
    Frames(1);
    EXPECT_EQ(match.firstWinner, -1);
}

TEST_F(Match, NoScoreBeforePlayStarts) {
    TearDown();
    GameFixture::SetUp(); // not started
    GameSetup(*game).Pucks()[0].m_x = -100.0f;
    GameSetup(*game).Pucks()[0].m_z = 0.0f;
    Frames(3);
    EXPECT_EQ(game->Players()[1].Score(), 0u);
    EXPECT_FLOAT_EQ(game->Pucks()[0].m_x, -100.0f) << "pucks do not move before B";
}

struct Zone {
    const char* name;
    float x, z;
    bool fires2, fires3, armedAfter;
};

class Opponent : public GameFixture, public ::testing::WithParamInterface<Zone> {};

TEST_P(Opponent, FiresOnTheSideOfAPuckBeyondItsLine) {
    const Zone zone = GetParam();
    GameSetup(*game).Pucks()[0].m_x = zone.x;
    GameSetup(*game).Pucks()[0].m_z = zone.z;
    game->RunComputerOpponent();
    EXPECT_EQ(game->Flippers()[1].IsFiring(), zone.fires2);
    EXPECT_EQ(game->Flippers()[2].IsFiring(), zone.fires3);
    EXPECT_EQ(game->ComputerArmed(), zone.armedAfter);
}

// Bounds are inclusive; a puck on the band's edge both fires and re-arms.
INSTANTIATE_TEST_SUITE_P(
    Zones, Opponent,
    ::testing::Values(Zone{"BeyondTheLinePositiveZ", -2.0f, 3.0f, true, false, false},
                      Zone{"BeyondTheLineNegativeZ", -2.0f, -3.0f, false, true, false},
                      Zone{"ShortOfTheLine", -1.4f, 3.0f, false, false, true},
                      Zone{"OnTheLineAtTheBandsPositiveEdge", -1.5f, 1.0f, true, false, true},
                      Zone{"OnTheLineAtTheBandsNegativeEdge", -1.5f, -1.0f, false, true, true},
                      Zone{"AtTheUsersEnd", 3.0f, 0.0f, false, false, true},
                      Zone{"BeyondTheLineInTheBand", -2.0f, 0.5f, false, false, true}),
    [](const ::testing::TestParamInfo<Zone>& info) { return info.param.name; });

TEST_F(GameFixture, OpponentFiresOncePerArmingAcrossPucks) {
    GameSetup(*game).PuckCount() = 2;
    GameSetup(*game).Pucks()[0].m_x = -2.0f;
    GameSetup(*game).Pucks()[0].m_z = 2.0f;
    GameSetup(*game).Pucks()[1].m_x = -2.0f;
    GameSetup(*game).Pucks()[1].m_z = -2.0f;
    game->RunComputerOpponent();
    EXPECT_TRUE(game->Flippers()[1].IsFiring());
    EXPECT_FALSE(game->Flippers()[2].IsFiring());
    EXPECT_FALSE(game->ComputerArmed());
    GameSetup(*game).Flippers()[1].SetFiring(false);
    game->RunComputerOpponent(); // still disarmed: nothing more
    EXPECT_FALSE(game->Flippers()[1].IsFiring());
    EXPECT_FALSE(game->Flippers()[2].IsFiring());
    GameSetup(*game).Pucks()[1].m_z = 0.0f; // crosses the band: armed again
    game->RunComputerOpponent();
    EXPECT_TRUE(game->ComputerArmed());
    GameSetup(*game).PuckCount() = 0; // no pucks: the flag keeps its value
    GameSetup(*game).ComputerArmed() = false;
    game->RunComputerOpponent();
    EXPECT_FALSE(game->ComputerArmed());
}

TEST_F(GameFixture, OpponentNeverFiresBeforePlayStarts) {
    GameSetup(*game).Pucks()[0].m_x = -3.0f;
    GameSetup(*game).Pucks()[0].m_z = 3.0f;
    Frames(2);
    EXPECT_FALSE(game->Flippers()[1].IsFiring());
    EXPECT_TRUE(game->ComputerArmed());
}

} // namespace
