// Space pauses, H and F1 show the help, which pauses too. A paused tick runs none of
// the game's steps, so play goes on afterwards exactly as if the pause had never been.

#include "GameFixture.h"
#include "GameSetup.h"

namespace {

bool SameView(const TickView& a, const TickView& b) {
    bool same = a.introShown == b.introShown && a.introY == b.introY && a.introZ == b.introZ &&
                a.followed == b.followed && a.followX == b.followX && a.followZ == b.followZ &&
                a.wonShown[0] == b.wonShown[0] && a.wonShown[1] == b.wonShown[1];
    for (std::uint32_t i = 0; i < MaxPucks; ++i)
        same = same && a.pucks[i].shown == b.pucks[i].shown && a.pucks[i].x == b.pucks[i].x &&
               a.pucks[i].z == b.pucks[i].z && a.pucks[i].spinAngle == b.pucks[i].spinAngle;
    return same;
}

class Pause : public GameFixture {
protected:
    /// Play started with four pucks, both of the player's flippers swinging.
    void StartPlay() {
        Key('B');
        for (int i = 0; i < 3; ++i)
            Key('L');
        GameSetup(*game).Flippers()[0].Fire();
        GameSetup(*game).Flippers()[3].Fire();
    }
    void Button(int button, bool down) { game->OnMouseButton(button, down); }
    void Move(int x, int y) { game->OnMouseMove(x, y); }
};

TEST_F(Pause, PausedTicksChangeNothingAndPlayGoesOnAsIfThereHadBeenNoPause) {
    // The same game twice: 60 ticks straight, and 30, a pause of 45 ticks, then 30.
    StartPlay();
    Frames(60);
    const std::uint64_t straight = HashGameState(*game);
    const float straightParking = game->ParkingSlot();

    TearDown();
    SetUp();
    StartPlay();
    Frames(30);
    Key(' ');
    ASSERT_TRUE(game->Paused());
    const std::uint64_t atPause = HashGameState(*game);
    TickView seen = game->View();
    Frames(45);
    EXPECT_EQ(HashGameState(*game), atPause) << "a paused tick changed the game";
    EXPECT_TRUE(SameView(seen, game->View())) << "the picture of the last tick stays";
    Key(' ');
    EXPECT_FALSE(game->Paused());
    Frames(30);
    EXPECT_EQ(HashGameState(*game), straight);
    EXPECT_EQ(game->ParkingSlot(), straightParking);
}

TEST_F(Pause, WhilePausedNoKeyOfTheTableActsButFullScreen) {
    StartPlay();
    Frames(5);
    Key(' ');
    const std::uint64_t paused = HashGameState(*game);
    // Every key of the table but F and Escape, in both cases where it is a letter.
    for (const char* keys : {"123456789TYUIASZXBCVNLMPR", "tyuiaszxbcvnlmpr"}) {
        for (const char* key = keys; *key != '\0'; ++key) {
            Key(*key);
            game->OnKeyboard(*key, false);
        }
    }
    EXPECT_EQ(HashGameState(*game), paused) << "a key acted while paused";
    Key('F');
    EXPECT_TRUE(game->Fullscreen()) << "full screen still switches";
    Key('f');
    EXPECT_FALSE(game->Fullscreen());
    EXPECT_TRUE(game->Paused());
    Key(27);
    EXPECT_TRUE(game->QuitRequested()) << "Escape still quits";
}

TEST_F(Pause, ThePointerAndTheHeldButtonsFollowTheMouseButNothingFiresTurnsOrTilts) {
    StartPlay();
    Frames(200); // the strokes are over
    ASSERT_FALSE(game->Flippers()[0].IsFiring());
    Move(100, 100);
    Key(' ');
    const float yaw = game->Yaw();
    const float pitch = game->Pitch();

    Button(0, true);
    Button(2, true);
    EXPECT_TRUE(game->LeftButtonDown());
    EXPECT_TRUE(game->RightButtonDown());
    EXPECT_FALSE(game->Flippers()[0].IsFiring());
    EXPECT_FALSE(game->Flippers()[3].IsFiring());
    Move(140, 60);
    EXPECT_EQ(game->LastMouseX(), 140);
    EXPECT_EQ(game->LastMouseY(), 60);
    EXPECT_EQ(game->Yaw(), yaw);
    EXPECT_EQ(game->Pitch(), pitch);

    // Play goes on with both buttons still held: the drag turns from where the pointer
    // is now, 10 pixels right and 10 up, by 0.5 and -0.05 a pixel.
    Key(' ');
    Move(150, 70);
    EXPECT_FLOAT_EQ(game->Yaw(), yaw + 5.0f);
    EXPECT_FLOAT_EQ(game->Pitch(), pitch - 0.5f);
    Button(0, false);
    EXPECT_FALSE(game->LeftButtonDown());
}

TEST_F(Pause, HelpPausesShowsAndHidesWithItsKeysAndIgnoresTheRest) {
    struct Case {
        const char* name;
        int showKey;
        int hideKey;
        bool pausedBefore;
    };
    const Case cases[] = {
        {"H then h, playing", 'H', 'h', false},
        {"F1 then H, playing", KeyF1, 'H', false},
        {"h then F1, paused", 'h', KeyF1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartPlay();
        Frames(3);
        if (c.pausedBefore)
            Key(' ');
        Key(c.showKey);
        EXPECT_TRUE(game->HelpShown());
        EXPECT_TRUE(game->Paused());
        const std::uint64_t shown = HashGameState(*game);
        Frames(10);
        // Space, F and the table's keys do nothing while the help shows.
        for (int key : {int(' '), int('F'), int('B'), int('1'), int('L'), int('P')})
            Key(key);
        Button(0, true);
        Button(0, false);
        EXPECT_EQ(HashGameState(*game), shown);
        EXPECT_TRUE(game->HelpShown());

        Key(c.hideKey);
        EXPECT_FALSE(game->HelpShown());
        EXPECT_EQ(game->Paused(), c.pausedBefore) << "back to the pause it had";
    }
}

TEST_F(Pause, EscapeOverTheHelpClosesItAndQuitsOnlyOnceItIsClosed) {
    for (bool pausedFirst : {false, true}) {
        if (pausedFirst)
            Key(' ');
        Key('H');
        Key(27);
        EXPECT_FALSE(game->QuitRequested()) << "closes the help instead";
        EXPECT_FALSE(game->HelpShown());
        EXPECT_EQ(game->Paused(), pausedFirst) << "back to the pause it had";
        if (pausedFirst)
            Key(' ');
    }
    Key(27);
    EXPECT_TRUE(game->QuitRequested());
}

TEST_F(Pause, KeyUpsAndCodesOutsideTheKeysDoNotPauseOrShowTheHelp) {
    for (int code : {int(' ') + SpecialKeyBase, int('H') + SpecialKeyBase, KeyF1 + 1, -32})
        Key(code);
    game->OnKeyboard(' ', false);
    game->OnKeyboard('H', false);
    EXPECT_FALSE(game->Paused());
    EXPECT_FALSE(game->HelpShown());
}

} // namespace

// The window losing the keyboard focus pauses the game when the player's choice says so
// and the window had the focus; only Space goes on, never the focus coming back.
TEST_F(Pause, LosingTheFocusPausesAWindowThatHadItWhenTheChoiceIsOn) {
    struct Case {
        const char* what;
        bool choice;
        bool hadFocus;
        bool pauses;
    };
    const Case cases[] = {
        {"focus lost", true, true, true},
        {"never had the focus", true, false, false},
        {"choice off", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        game->SetPauseOnFocusLoss(c.choice);
        StartPlay();
        Frames(5);
        if (c.hadFocus)
            game->OnInput(InputEvent{InputEvent::Kind::Focus, 1, 0});
        EXPECT_FALSE(game->Paused()) << "taking the focus pauses nothing";
        game->OnInput(InputEvent{InputEvent::Kind::Focus, 0, 0});
        EXPECT_EQ(game->Paused(), c.pauses);
        EXPECT_EQ(game->PausedByFocusLoss(), c.pauses);
        if (!c.pauses)
            continue;
        const std::uint64_t atPause = HashGameState(*game);
        Frames(10);
        EXPECT_EQ(HashGameState(*game), atPause) << "a tick ran while the focus pause held";
        game->OnInput(InputEvent{InputEvent::Kind::Focus, 1, 0});
        EXPECT_TRUE(game->Paused()) << "the focus coming back went on without Space";
        Key(' ');
        EXPECT_FALSE(game->Paused());
        EXPECT_FALSE(game->PausedByFocusLoss());
    }
}

TEST_F(Pause, TheFocusLostUnderTheHelpPausesOnceTheHelpHides) {
    StartPlay();
    game->OnInput(InputEvent{InputEvent::Kind::Focus, 1, 0});
    Key('H');
    game->OnInput(InputEvent{InputEvent::Kind::Focus, 0, 0});
    Key('H');
    EXPECT_TRUE(game->Paused());
    EXPECT_TRUE(game->PausedByFocusLoss());
    // Space's own pause is not the focus's: its banner says PAUSED alone.
    Key(' ');
    Key(' ');
    EXPECT_TRUE(game->Paused());
    EXPECT_FALSE(game->PausedByFocusLoss());
}
