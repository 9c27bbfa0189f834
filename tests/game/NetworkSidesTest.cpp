// A match between two machines: each keeps its own view and carries out both players'
// match input, so the two games stay one match while each player looks their own way.

#include <memory>

#include "Game.h"
#include "GameSetup.h"
#include "Player.h"
#include "ShippedData.h"

namespace {

constexpr int Guest = 0;
constexpr int Host = 1;

InputEvent KeyDown(int code) {
    return {InputEvent::Kind::Key, code, 1};
}
InputEvent KeyUp(int code) {
    return {InputEvent::Kind::Key, code, 0};
}
InputEvent Press(int button) {
    return {InputEvent::Kind::Button, button, 1};
}
InputEvent Release(int button) {
    return {InputEvent::Kind::Button, button, 0};
}
InputEvent Pad(int slot, PadButton button, bool down = true) {
    return {InputEvent::Kind::Pad, slot, static_cast<int>(button), down ? 1 : 0};
}
InputEvent Move(int x, int y) {
    return {InputEvent::Kind::Move, x, y};
}

std::unique_ptr<Game> NetworkGame(int side) {
    auto game = std::make_unique<Game>(DataFolder(ShippedDataFolder()));
    game->SetTwoPlayers(true);
    game->SetRules(RuleSet::Match);
    game->SetNetworkSide(side);
    game->SetMenuOffered(true);
    game->Start();
    return game;
}

/// Both machines of one match, each input split as the shell splits it: the player's
/// own part on their machine at once, the match's part on both.
struct TwoMachines {
    std::unique_ptr<Game> games[2] = {NetworkGame(Guest), NetworkGame(Host)};

    void Input(int side, const InputEvent& event) {
        Game& own = *games[side];
        const bool shared = own.HasMatchPart(event);
        own.OnOwnInput(event);
        if (shared) {
            games[Guest]->OnMatchInput(side, event);
            games[Host]->OnMatchInput(side, event);
        }
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            games[Guest]->Tick();
            games[Host]->Tick();
            ASSERT_EQ(HashMatchState(*games[Guest]), HashMatchState(*games[Host])) << "tick " << i;
        }
    }
};

TEST(NetworkSides, EachPlayerFiresAndStrengthensTheirOwnEndOnly) {
    // Flipper k+1 at index k: the right end's are 0 (near its player) and 3, the left
    // end's 1 and 2, and the left end's player sees 2 nearest.
    struct Case {
        const char* what;
        int side;
        InputEvent event;
        int fires; ///< -1 for none
    };
    const Case cases[] = {
        {"host's left button", Host, Press(0), 0},
        {"host's right button", Host, Press(2), 3},
        {"host's 3", Host, KeyDown('3'), 0},
        {"host's 4", Host, KeyDown('4'), 3},
        {"host's Q", Host, KeyDown('Q'), 0},
        {"host's W", Host, KeyDown('W'), 3},
        {"guest's left button", Guest, Press(0), 2},
        {"guest's right button", Guest, Press(2), 1},
        {"guest's 3", Guest, KeyDown('3'), 2},
        {"guest's 4", Guest, KeyDown('4'), 1},
        {"guest's Q", Guest, KeyDown('q'), 2},
        {"guest's W", Guest, KeyDown('W'), 1},
        {"guest's middle button", Guest, Press(1), -1},
        {"host's controller's LB", Host, Pad(0, PadButton::LeftShoulder), 0},
        {"guest's controller's LB", Guest, Pad(0, PadButton::LeftShoulder), 2},
        {"guest's controller's RT", Guest, Pad(0, PadButton::RightTrigger), 1},
        {"guest's second controller", Guest, Pad(1, PadButton::LeftShoulder), -1},
    };
    for (const Case& c : cases) {
        TwoMachines match;
        match.Input(c.side, c.event);
        for (int side : {Guest, Host}) {
            for (int k = 0; k < FlipperCount; ++k)
                EXPECT_EQ(match.games[side]->Flippers()[k].IsFiring(), k == c.fires)
                    << c.what << ", flipper index " << k << " on the " << (side == Host ? "host" : "guest");
        }
    }

    // 5 to 8 strengthen flippers 1 to 4: each player's keys reach their own two.
    TwoMachines match;
    float before[FlipperCount];
    for (int k = 0; k < FlipperCount; ++k)
        before[k] = match.games[Host]->Flippers()[k].Strength();
    for (int code : {'5', '6', '7', '8'}) {
        match.Input(Guest, KeyDown(code));
        match.Input(Guest, KeyUp(code));
    }
    match.Input(Host, KeyDown('8'));
    for (int side : {Guest, Host}) {
        const Flipper* flippers = match.games[side]->Flippers();
        EXPECT_EQ(flippers[0].Strength(), before[0]);
        EXPECT_GT(flippers[1].Strength(), before[1]);
        EXPECT_GT(flippers[2].Strength(), before[2]);
        EXPECT_GT(flippers[3].Strength(), before[3]);
    }
}

TEST(NetworkSides, TheViewIsEachPlayersOwnAndTheMatchStaysOne) {
    TwoMachines match;
    // The guest looks from the other end.
    EXPECT_EQ(match.games[Guest]->Yaw(), 180.0f);
    EXPECT_EQ(match.games[Host]->Yaw(), 0.0f);
    // Neither the players nor the computer's level is on the menu.
    EXPECT_FALSE(match.games[Guest]->MenuItemUsed(MenuItem::Players));
    EXPECT_FALSE(match.games[Guest]->MenuItemUsed(MenuItem::Computer));
    EXPECT_EQ(match.games[Guest]->MenuSelection(), MenuItem::Rules);

    // G and D act on nothing; the view keys, a drag and the lights on one machine only.
    for (int code : {'G', 'D', 'A', 'Z', '1', 'N', 'V', 'C'})
        match.Input(Guest, KeyDown(code));
    match.Input(Host, Press(2));
    match.Input(Host, Move(40, 300));
    match.Input(Host, Release(2));
    EXPECT_TRUE(match.games[Guest]->TwoPlayers());
    EXPECT_EQ(match.games[Guest]->Level(), ComputerLevel::Normal);
    EXPECT_TRUE(match.games[Guest]->Wireframe());
    EXPECT_FALSE(match.games[Host]->Wireframe());
    EXPECT_FALSE(match.games[Guest]->LightsOn()[0]);
    EXPECT_TRUE(match.games[Host]->LightsOn()[0]);
    EXPECT_EQ(match.games[Host]->LastMouseX(), 40);
    EXPECT_EQ(match.games[Guest]->LastMouseX(), 0);
    EXPECT_NE(HashGameState(*match.games[Guest]), HashGameState(*match.games[Host]));
    EXPECT_EQ(HashMatchState(*match.games[Guest]), HashMatchState(*match.games[Host]));

    // Play: the guest starts it, both fire, the host adds a puck; the match stays one.
    match.Input(Guest, KeyDown('B'));
    match.Ticks(30);
    const std::uint32_t pucks = match.games[Guest]->PuckCount();
    match.Input(Host, KeyDown('L'));
    EXPECT_EQ(match.games[Guest]->PuckCount(), pucks + 1);
    for (int round = 0; round < 20; ++round) {
        match.Input(round % 2 == 0 ? Host : Guest, Press(round % 3 == 0 ? 0 : 2));
        match.Input(round % 2 == 0 ? Host : Guest, Release(round % 3 == 0 ? 0 : 2));
        match.Ticks(25);
    }
    EXPECT_TRUE(match.games[Host]->GameStarted());
}

TEST(NetworkSides, PauseAndHelpStopBothButLookingAwayStopsNeither) {
    TwoMachines match;
    match.Input(Guest, {InputEvent::Kind::Focus, 1, 0});
    match.Input(Guest, {InputEvent::Kind::Focus, 0, 0});
    EXPECT_FALSE(match.games[Guest]->Paused());

    match.Input(Host, KeyDown(' '));
    EXPECT_TRUE(match.games[Guest]->Paused());
    match.Input(Guest, KeyDown(' '));
    // The controller in use pulled out pauses both.
    match.Input(Guest, Pad(0, PadButton::Connected, false));
    EXPECT_TRUE(match.games[Host]->Paused());
    match.Input(Guest, KeyDown(' '));
    EXPECT_FALSE(match.games[Host]->Paused());

    // Escape over the help closes it on both; otherwise it ends only its own player's run.
    match.Input(Guest, KeyDown('H'));
    EXPECT_TRUE(match.games[Host]->HelpShown());
    match.Input(Host, KeyDown(27));
    EXPECT_FALSE(match.games[Guest]->HelpShown());
    EXPECT_FALSE(match.games[Host]->HelpShown());
    EXPECT_FALSE(match.games[Host]->QuitRequested());
    match.Input(Host, KeyDown(27));
    EXPECT_TRUE(match.games[Host]->QuitRequested());
    EXPECT_FALSE(match.games[Guest]->QuitRequested());
}

} // namespace
