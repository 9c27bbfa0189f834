// Two players: the second plays the computer's end from the keyboard, and the
// computer fires nothing while a person plays its side.

#include "GameFixture.h"

namespace {

class TwoPlayers : public GameFixture {
protected:
    void Release(int code) { game->OnKeyboard(code, false); }

    /// Ticks until flipper `k` has run its stroke and is at rest again.
    void UntilAtRest(int k) {
        for (int i = 0; i < 400 && (game->m_flippers[k].IsFiring() || game->m_flippers[k].IsReturning()); ++i)
            game->Tick();
        ASSERT_FALSE(game->m_flippers[k].IsFiring() || game->m_flippers[k].IsReturning());
    }

    /// A tick with the puck at rest in the computer's near-side corner; true when the
    /// computer fired at it.
    bool ComputerFiresAtAPuckInItsCorner() {
        Key('B');
        Puck& puck = game->m_pucks[0];
        puck.ReturnToStart();
        puck.SetSpeed(0.0f);
        puck.m_x = -3.0f;
        puck.m_z = 3.0f;
        game->m_computerArmed = true;
        game->Tick();
        return game->m_flippers[1].IsFiring();
    }
};

TEST_F(TwoPlayers, GNamesTheSidesAndGivesTheEndBack) {
    EXPECT_STREQ(game->m_players[0].Name(), "COMPUTER");
    EXPECT_STREQ(game->m_players[1].Name(), "USER");
    Key('g');
    EXPECT_TRUE(game->m_twoPlayers);
    EXPECT_STREQ(game->m_players[0].Name(), "PLAYER 2");
    EXPECT_STREQ(game->m_players[1].Name(), "PLAYER 1");
    Key('G');
    EXPECT_FALSE(game->m_twoPlayers);
    EXPECT_STREQ(game->m_players[0].Name(), "COMPUTER");
    EXPECT_STREQ(game->m_players[1].Name(), "USER");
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
        game->m_twoPlayers = false;
        Key(c.key);
        Release(c.key);
        EXPECT_FALSE(game->m_flippers[c.flipper].IsFiring()) << "one player: the key does nothing";
        EXPECT_FALSE(game->m_flippers[1].IsFiring() || game->m_flippers[2].IsFiring());

        game->m_twoPlayers = true;
        Key(c.key);
        EXPECT_TRUE(game->m_flippers[c.flipper].IsFiring());
        EXPECT_FALSE(game->m_flippers[3 - c.flipper].IsFiring()) << "only the key's own flipper";
        UntilAtRest(c.flipper);
        Key(c.key); // the key's repeat while it is still held
        EXPECT_FALSE(game->m_flippers[c.flipper].IsFiring()) << "a held key fires once";
        Release(c.key);
        Key(c.key);
        EXPECT_TRUE(game->m_flippers[c.flipper].IsFiring()) << "pressed again, it fires again";
        Release(c.key);
        UntilAtRest(c.flipper);
    }
}

TEST_F(TwoPlayers, TheSecondPlayersStrengthKeysSetTheLeftEnd) {
    Key('G');
    const float before1 = game->m_flippers[1].Strength();
    const float before2 = game->m_flippers[2].Strength();
    Key('6');
    Key('7');
    EXPECT_GT(game->m_flippers[1].Strength(), before1);
    EXPECT_GT(game->m_flippers[2].Strength(), before2);
    Key('Y');
    Key('U');
    EXPECT_EQ(game->m_flippers[1].Strength(), before1);
    EXPECT_EQ(game->m_flippers[2].Strength(), before2);
}

} // namespace
