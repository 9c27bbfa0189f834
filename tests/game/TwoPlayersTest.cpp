// Two players: the second plays the computer's end from the keyboard, and the
// computer fires nothing while a person plays its side.

#include "GameFixture.h"
#include "GameSetup.h"

namespace {

class TwoPlayers : public GameFixture {
protected:
    void Release(int code) { game->OnKeyboard(code, false); }

    /// Ticks until flipper `k` has run its stroke and is at rest again.
    void UntilAtRest(int k) {
        for (int i = 0; i < 400 && (game->Flippers()[k].IsFiring() || game->Flippers()[k].IsReturning()); ++i)
            game->Tick();
        ASSERT_FALSE(game->Flippers()[k].IsFiring() || game->Flippers()[k].IsReturning());
    }

    /// A tick with the puck at rest in the computer's near-side corner; true when the
    /// computer fired at it.
    bool ComputerFiresAtAPuckInItsCorner() {
        Key('B');
        Puck& puck = GameSetup(*game).Pucks()[0];
        puck.ReturnToStart();
        puck.SetSpeed(0.0f);
        puck.m_x = -3.0f;
        puck.m_z = 3.0f;
        GameSetup(*game).ComputerArmed() = true;
        game->Tick();
        return game->Flippers()[1].IsFiring();
    }
};

TEST_F(TwoPlayers, GNamesTheSidesAndGivesTheEndBack) {
    EXPECT_STREQ(game->Players()[0].Name(), "COMPUTER");
    EXPECT_STREQ(game->Players()[1].Name(), "USER");
    Key('g');
    EXPECT_TRUE(game->TwoPlayers());
    EXPECT_STREQ(game->Players()[0].Name(), "PLAYER 2");
    EXPECT_STREQ(game->Players()[1].Name(), "PLAYER 1");
    Key('G');
    EXPECT_FALSE(game->TwoPlayers());
    EXPECT_STREQ(game->Players()[0].Name(), "COMPUTER");
    EXPECT_STREQ(game->Players()[1].Name(), "USER");
}

TEST_F(TwoPlayers, TheComputerFiresOnlyWhileNoPersonPlaysItsSide) {
    EXPECT_TRUE(ComputerFiresAtAPuckInItsCorner()) << "one player: the computer fires";
    UntilAtRest(1);
    Key('G');
    EXPECT_FALSE(ComputerFiresAtAPuckInItsCorner()) << "two players: the computer's end waits for Q and W";
}

TEST_F(TwoPlayers, QAndWFireTheLeftEndOnlyWithTwoPlayersAndAHeldKeyFiresOnce) {
    struct Case {
        int key;
        int flipper;
    };
    for (const Case c : {Case{'Q', 1}, Case{'W', 2}}) {
        SCOPED_TRACE(static_cast<char>(c.key));
        GameSetup(*game).TwoPlayers() = false;
        Key(c.key);
        Release(c.key);
        EXPECT_FALSE(game->Flippers()[c.flipper].IsFiring()) << "one player: the key does nothing";
        EXPECT_FALSE(game->Flippers()[1].IsFiring() || game->Flippers()[2].IsFiring());

        GameSetup(*game).TwoPlayers() = true;
        Key(c.key);
        EXPECT_TRUE(game->Flippers()[c.flipper].IsFiring());
        EXPECT_FALSE(game->Flippers()[3 - c.flipper].IsFiring()) << "only the key's own flipper";
        UntilAtRest(c.flipper);
        Key(c.key); // the key's repeat while it is still held
        EXPECT_FALSE(game->Flippers()[c.flipper].IsFiring()) << "a held key fires once";
        Release(c.key);
        Key(c.key);
        EXPECT_TRUE(game->Flippers()[c.flipper].IsFiring()) << "pressed again, it fires again";
        Release(c.key);
        UntilAtRest(c.flipper);
    }
}

TEST_F(TwoPlayers, TheSecondPlayersStrengthKeysSetTheLeftEnd) {
    Key('G');
    const float before1 = game->Flippers()[1].Strength();
    const float before2 = game->Flippers()[2].Strength();
    Key('6');
    Key('7');
    EXPECT_GT(game->Flippers()[1].Strength(), before1);
    EXPECT_GT(game->Flippers()[2].Strength(), before2);
    Key('Y');
    Key('U');
    EXPECT_EQ(game->Flippers()[1].Strength(), before1);
    EXPECT_EQ(game->Flippers()[2].Strength(), before2);
}

} // namespace
