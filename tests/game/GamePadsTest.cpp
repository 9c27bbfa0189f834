// Game controllers: each button does what the key or mouse button it stands for does,
// the first controller plays the user's end and the second the far one, and pulling
// out a controller that plays an end pauses the game and says so over the board.

#include <string>

#include "Controls.h"
#include "GameFixture.h"
#include "ScreenText.h"

namespace {

// Plugging in and pulling out travel the same way as a press: PadButton::Connected with down true
// is the plug going in, with down false the pull.
InputEvent PadEvent(int slot, PadButton button, bool down) {
    return InputEvent{InputEvent::Kind::Pad, slot, static_cast<int>(button), down ? 1 : 0};
}

class Pads : public GameFixture {
protected:
    // Without the last argument the button stays held until a later call passes false, and the
    // tests of held buttons rely on that.
    void Pad(int slot, PadButton button, bool down = true) { game->OnInput(PadEvent(slot, button, down)); }
    void Press(int slot, PadButton button) {
        Pad(slot, button, true);
        Pad(slot, button, false);
    }
};

/// How a game is set up before the input: the start menu showing, two players, play
/// started (B) and paused (Space).
struct Before {
    // Cases fill these by position, so the order of the fields matters: {} is a one-player game in
    // play, {false, true} the same with two players, and {true, false, false} a game still at the
    // start menu.
    bool menu = false;
    bool twoPlayers = false;
    bool started = true;
    bool paused = false;
};

// The caller owns the game and must delete it.
Game* Made(const Before& before) {
    Game* game = new Game(DataFolder(ShippedDataFolder()));
    game->SetMenuOffered(before.menu);
    game->SetTwoPlayers(before.twoPlayers);
    game->Start();
    if (before.started)
        game->OnInput(InputEvent{InputEvent::Kind::Key, 'B', 1});
    // Space has to come after B, because B does not start play in a paused game.
    if (before.paused)
        game->OnInput(InputEvent{InputEvent::Kind::Key, ' ', 1});
    return game;
}

/// The state after the input and a few ticks: the hash of what the trace shows, and
/// the menu's selection, which the hash leaves out.
std::string After(Game& game, const InputEvent& input) {
    game.OnInput(input);
    // The ticks let an input show what it does in play as well as the state it leaves at once.
    for (int i = 0; i < 3; ++i)
        game.Tick();
    // D-pad up and down in the start menu move the selection and nothing else, so by the hash
    // alone they would look like no input at all.
    return std::to_string(HashGameState(game)) + " " + MenuItemName(game.MenuSelection());
}

TEST(PadControls, EachButtonDoesWhatItsKeyOrMouseButtonDoes) {
    using P = PadButton;
    auto key = [](int code) { return InputEvent{InputEvent::Kind::Key, code, 1}; };
    // Equal results would also come from a pad button and a key that were both ignored. The field
    // acts rules that out by saying whether the state must differ from an untouched game's; the
    // two cases that expect no change set it to false.
    const struct Case {
        const char* what;
        Before before;
        InputEvent pad;
        InputEvent same; // the input the pad's button stands for
        bool acts = true;
    } cases[] = {
        // As the mouse's buttons fire, without their drag.
        {"first pad's LB fires the near side", {}, PadEvent(0, P::LeftShoulder, true), key('3')},
        {"first pad's LT fires the near side", {}, PadEvent(0, P::LeftTrigger, true), key('3')},
        {"first pad's RB fires the far side", {}, PadEvent(0, P::RightShoulder, true), key('4')},
        {"first pad's RT fires the far side", {}, PadEvent(0, P::RightTrigger, true), key('4')},
        {"second pad's LB is Q", {false, true}, PadEvent(1, P::LeftShoulder, true), key('Q')},
        {"second pad's LT is Q", {false, true}, PadEvent(1, P::LeftTrigger, true), key('Q')},
        {"second pad's RB is W", {false, true}, PadEvent(1, P::RightShoulder, true), key('W')},
        {"second pad's RT is W", {false, true}, PadEvent(1, P::RightTrigger, true), key('W')},
        {"second pad's shoulder with one player does nothing, as Q",
         {},
         PadEvent(1, P::LeftShoulder, true),
         key('Q'),
         false},
        {"A serves", {}, PadEvent(0, P::A, true), key('P')},
        {"A in the start menu is Enter", {true, false, false}, PadEvent(1, P::A, true), key(KeyEnter)},
        {"D-pad down in the start menu", {true, false, false}, PadEvent(0, P::DpadDown, true), key(KeyDown)},
        {"D-pad up in the start menu", {true, false, false}, PadEvent(1, P::DpadUp, true), key(KeyUp)},
        {"D-pad right in the start menu",
         {true, false, false},
         PadEvent(0, P::DpadRight, true),
         key(KeyRight)},
        {"D-pad left in the start menu", {true, false, false}, PadEvent(0, P::DpadLeft, true), key(KeyLeft)},
        {"B pauses", {}, PadEvent(0, P::B, true), key(' ')},
        {"Start pauses", {}, PadEvent(1, P::Start, true), key(' ')},
        {"B goes on", {false, false, true, true}, PadEvent(0, P::B, true), key(' ')},
        {"Back shows the help", {}, PadEvent(0, P::Back, true), key('H')},
        {"the second pad plugged in makes two players", {}, PadEvent(1, P::Connected, true), key('G')},
        {"the first pad plugged in changes nothing",
         {},
         PadEvent(0, P::Connected, true),
         InputEvent{InputEvent::Kind::Move, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three games made alike differ in their last input alone, so the comparison holds only
        // while equal setups and inputs give equal hashes.
        Game* byPad = Made(c.before);
        Game* byKey = Made(c.before);
        Game* untouched = Made(c.before);
        const std::string pad = After(*byPad, c.pad);
        EXPECT_EQ(pad, After(*byKey, c.same));
        // The untouched game gets a move to 0, 0 and the same three ticks, so time passing cannot
        // count as a difference. For the second pad's LB with one player all three strings are
        // equal, the inequality is false, and that matches acts.
        EXPECT_EQ(pad != After(*untouched, InputEvent{InputEvent::Kind::Move, 0, 0}), c.acts)
            << "whether it does anything";
        // The checks above are EXPECT, which carries on after a failure, so the games are deleted
        // either way.
        delete byPad;
        delete byKey;
        delete untouched;
    }
}

TEST_F(Pads, AHeldButtonFiresOnce) {
    Key('B');
    Pad(0, PadButton::LeftShoulder);
    EXPECT_TRUE(game->Flippers()[0].IsFiring());
    // The first stroke must be over, or its firing flag would pass for a second one. The bound of
    // 400 ticks makes a flipper that does not come to rest fail the next check instead of looping
    // for good.
    for (int i = 0; i < 400 && (game->Flippers()[0].IsFiring() || game->Flippers()[0].IsReturning()); ++i)
        game->Tick();
    ASSERT_FALSE(game->Flippers()[0].IsFiring() || game->Flippers()[0].IsReturning());
    // A second press with no release between them stands for a button still held.
    Pad(0, PadButton::LeftShoulder);
    EXPECT_FALSE(game->Flippers()[0].IsFiring()) << "held: no second stroke";
    Pad(0, PadButton::LeftShoulder, false);
    Pad(0, PadButton::LeftShoulder);
    EXPECT_TRUE(game->Flippers()[0].IsFiring()) << "let go and pressed again";
}

TEST_F(Pads, AButtonHeldAsItsPadIsPulledOutIsLetGo) {
    Key('B');
    Pad(0, PadButton::B);
    ASSERT_TRUE(game->Paused());
    // B has had no release here, so the pull itself must clear its held state. Otherwise the press
    // after reconnecting would count as the old one still held, and the game would stay paused.
    Pad(0, PadButton::Connected, false);
    Pad(0, PadButton::Connected, true);
    Pad(0, PadButton::B);
    EXPECT_FALSE(game->Paused()) << "the new pad's B, pressed once, goes on";
}

TEST_F(Pads, PullingOutAPadThatPlaysAnEndPausesAndTellsOfIt) {
    const ScreenText& text = TheScreenText();
    // Slots count from 0 and the text from 1, so slot 0 is Controller 1.
    EXPECT_STREQ(text.padConnected[0], "Controller 1 connected: it plays the right end");
    EXPECT_STREQ(text.padConnected[1], "Controller 2 connected: it plays the left end");
    EXPECT_STREQ(text.padDisconnected[0], "Controller 1 disconnected");
    EXPECT_STREQ(text.padDisconnected[1], "Controller 2 disconnected");
    const struct {
        const char* what;
        bool twoPlayers;
        bool helpShown;
        int slot;
        bool pauses;
    } cases[] = {
        {"the first pad", false, false, 0, true},
        {"the second pad with two players", true, false, 1, true},
        {"the second pad with one player: the computer plays that end", false, false, 1, false},
        {"the first pad over the help: the pause waits under it", false, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh game, so the fixture is taken down and set up by hand. The calls
        // stay paired: the first TearDown ends the framework's own SetUp, and the framework's
        // TearDown ends the last SetUp here.
        TearDown();
        SetUp();
        Key('B');
        // Five ticks move the count off zero, so a padChangeTick left at zero could not pass the
        // last check.
        Frames(5);
        if (c.twoPlayers)
            Key('G');
        if (c.helpShown)
            Key('H');
        // No connect event came before this, so the pull must take effect on its own.
        Pad(c.slot, PadButton::Connected, false);
        EXPECT_EQ(game->View().match.padChanged, c.slot);
        EXPECT_FALSE(game->View().match.padConnected);
        if (c.helpShown) {
            // With the help closed, the checks below see the pause that waited under it and not
            // the help itself.
            Key('H');
            EXPECT_FALSE(game->HelpShown());
        }
        EXPECT_EQ(game->PauseKeyed(), c.pauses);
        const unsigned long played = game->View().match.ticks;
        Frames(2);
        // The count stands at 5 when the pad is pulled: a paused game keeps it there, while the
        // one-player game without its second pad goes on to 7.
        EXPECT_EQ(game->View().match.ticks - played, c.pauses ? 0u : 2u);
        EXPECT_EQ(game->View().match.padChangeTick, played) << "the line counts from the pull";
    }
}

} // namespace
