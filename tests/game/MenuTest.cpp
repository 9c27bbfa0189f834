// The start menu, as its keys and a click on an item reach the game: where it shows,
// what each input does to its items, that Start plays exactly as B (or P between
// matches) does, and that a game it is not offered to, an older demo's, never shows it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardLayout.h"
#include "GameFixture.h"
#include "GameSetup.h"
#include "MatchRules.h"

namespace {

/// A new game under match rules, with the menu offered as the shell offers a new game
/// it, or not, as to an older demo's replay.
std::unique_ptr<Game> NewGame(bool offered) {
    auto game = std::make_unique<Game>(DataFolder(ShippedDataFolder()));
    game->SetRules(RuleSet::Match);
    game->SetMenuOffered(offered);
    game->Start();
    return game;
}

ShellRequest MenuInput(Game& game, MenuCommand command, MenuItem item = MenuItem::Players) {
    return game.OnInput(
        InputEvent{InputEvent::Kind::Menu, static_cast<int>(command), static_cast<int>(item)});
}

/// Play started and the user's side at 5: the match won, the next not started.
void WinAMatch(Game& game) {
    game.OnKeyboard('B', true);
    for (int i = 0; i < 4; ++i)
        GameSetup(game).Players()[1].AddPoint();
    for (int tick = 0; tick <= MatchRule::ServeCountTicks; ++tick)
        game.Tick();
    Puck& p = GameSetup(game).Pucks()[0];
    p.ReturnToStart();
    p.SetSpeed(0.0f);
    p.m_x = game.Scene().BoardVertices()[BoardLayout::LowGoalLine * 4] - 0.5f;
    p.m_z = 0.0f;
    game.Tick();
    ASSERT_EQ(game.MatchWinner(), 1);
}

class Menu : public ::testing::Test {
protected:
    void Make(bool offered) { game = NewGame(offered); }
    void Key(int code) { game->OnKeyboard(code, true); }
    ShellRequest Menu_(MenuCommand command, MenuItem item = MenuItem::Players) {
        return MenuInput(*game, command, item);
    }

    std::unique_ptr<Game> game = NewGame(true);
};

/// Each case: the keys pressed (or menu inputs), and the state they leave.
struct InputCase {
    const char* name;
    std::function<void(Game&)> prepare;
    std::vector<int> keys;
    MenuItem selection;
    bool twoPlayers;
    ComputerLevel level;
    RuleSet rules;
    bool started;
};

TEST_F(Menu, ItsKeysSelectAndChangeTheItems) {
    using L = ComputerLevel;
    using M = MenuItem;
    constexpr RuleSet Match = RuleSet::Match, Open = RuleSet::Open;
    constexpr bool Y = true, N = false;
    const auto none = [](Game&) {};
    const auto two = [](Game& g) { g.OnKeyboard('G', true); };
    const auto paused = [](Game& g) { g.OnKeyboard(' ', true); };
    const auto help = [](Game& g) { g.OnKeyboard('H', true); };
    const auto started = [](Game& g) { g.OnKeyboard('B', true); };
    // name, prepare, keys: selection, two players, level, rules, play started
    const InputCase cases[] = {
        {"down", none, {KeyDown}, M::Computer, N, L::Normal, Match, N},
        {"up wraps to start", none, {KeyUp}, M::Start, N, L::Normal, Match, N},
        {"down past the end wraps", none, {KeyUp, KeyDown}, M::Players, N, L::Normal, Match, N},
        {"two players skip the level", two, {KeyDown}, M::Rules, Y, L::Normal, Match, N},
        {"and back up", two, {KeyDown, KeyUp}, M::Players, Y, L::Normal, Match, N},
        {"right on players", none, {KeyRight}, M::Players, Y, L::Normal, Match, N},
        {"enter on players twice", none, {KeyEnter, KeyEnter}, M::Players, N, L::Normal, Match, N},
        {"level on", none, {KeyDown, KeyRight}, M::Computer, N, L::Hard, Match, N},
        {"level back round", none, {KeyDown, KeyLeft, KeyLeft}, M::Computer, N, L::Expert, Match, N},
        {"enter steps the level", none, {KeyDown, KeyEnter}, M::Computer, N, L::Hard, Match, N},
        {"rules", none, {KeyDown, KeyDown, KeyLeft}, M::Rules, N, L::Normal, Open, N},
        {"enter on start", none, {KeyUp, KeyEnter}, M::Start, N, L::Normal, Match, Y},
        {"left on start does nothing", none, {KeyUp, KeyLeft}, M::Start, N, L::Normal, Match, N},
        // Not while paused or over the help, as B does not start play then.
        {"paused", paused, {KeyDown, KeyRight, KeyEnter}, M::Players, N, L::Normal, Match, N},
        {"help", help, {KeyDown, KeyRight, KeyEnter}, M::Players, N, L::Normal, Match, N},
        // Once play has started the menu is gone, and its keys with it.
        {"after B", started, {KeyDown, KeyRight}, M::Players, N, L::Normal, Match, Y},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make(true);
        c.prepare(*game);
        for (int key : c.keys)
            Key(key);
        EXPECT_EQ(game->MenuSelection(), c.selection);
        EXPECT_EQ(game->TwoPlayers(), c.twoPlayers);
        EXPECT_EQ(game->Level(), c.level);
        EXPECT_EQ(game->RulesPlayed(), c.rules);
        EXPECT_EQ(game->GameStarted(), c.started);
        EXPECT_EQ(game->MenuShown(), !c.started);
    }
}

TEST_F(Menu, APickSelectsAnItemAndActsOnItAndTheVolumeIsTheShells) {
    struct Case {
        const char* name;
        MenuCommand command;
        MenuItem item;
        ShellRequest request;
        MenuItem selection;
    };
    const ShellRequest none{};
    const ShellRequest round{ShellAction::Volume, VolumeRound};
    const Case cases[] = {
        {"pick volume", MenuCommand::Pick, MenuItem::Volume, round, MenuItem::Volume},
        {"pick rules", MenuCommand::Pick, MenuItem::Rules, none, MenuItem::Rules},
        {"pick start", MenuCommand::Pick, MenuItem::Start, none, MenuItem::Start},
        {"pick past the items", MenuCommand::Pick, static_cast<MenuItem>(MenuItemCount), none,
         MenuItem::Players},
        {"down", MenuCommand::Down, MenuItem::Start, none, MenuItem::Computer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(true);
        const ShellRequest request = Menu_(c.command, c.item);
        EXPECT_EQ(request.action, c.request.action);
        EXPECT_EQ(request.target, c.request.target);
        EXPECT_EQ(game->MenuSelection(), c.selection);
    }
    // Left and right on the volume step it as - and = do.
    Make(true);
    Menu_(MenuCommand::Pick, MenuItem::Volume);
    EXPECT_EQ(game->OnKeyboard(KeyLeft, true).target, -1);
    EXPECT_EQ(game->OnKeyboard(KeyRight, true).target, 1);
    EXPECT_EQ(game->OnKeyboard(KeyRight, true).action, ShellAction::Volume);

    // With two players the level's item takes no pick.
    Make(true);
    Key('G');
    Menu_(MenuCommand::Pick, MenuItem::Computer);
    EXPECT_EQ(game->MenuSelection(), MenuItem::Players);
    EXPECT_EQ(game->Level(), ComputerLevel::Normal);
}

/// Two games given the same input but for the last, which must leave them alike.
void ExpectAlike(Game& byKey, Game& byMenu, const char* what) {
    EXPECT_EQ(HashGameState(byKey), HashGameState(byMenu)) << what;
    for (int tick = 0; tick < 3 * MatchRule::ServeCountTicks; ++tick) {
        byKey.Tick();
        byMenu.Tick();
    }
    EXPECT_EQ(HashGameState(byKey), HashGameState(byMenu)) << what << ", after play";
}

TEST_F(Menu, StartPlaysAsBBeforeTheFirstServeAndAsPBetweenMatches) {
    for (bool betweenMatches : {false, true}) {
        SCOPED_TRACE(betweenMatches ? "between matches" : "before the first serve");
        const std::unique_ptr<Game> byKey = NewGame(true);
        const std::unique_ptr<Game> byMenu = NewGame(true);
        if (betweenMatches) {
            WinAMatch(*byKey);
            WinAMatch(*byMenu);
        }
        EXPECT_TRUE(byMenu->MenuShown());
        byKey->OnKeyboard(betweenMatches ? 'P' : 'B', true);
        MenuInput(*byMenu, MenuCommand::Pick, MenuItem::Start);
        EXPECT_FALSE(byMenu->MenuShown());
        EXPECT_EQ(byMenu->MatchWinner(), -1);
        ExpectAlike(*byKey, *byMenu, betweenMatches ? "P" : "B");
    }
}

TEST_F(Menu, OpenRulesChosenBetweenMatchesStartANewOpenMatch) {
    WinAMatch(*game);
    Menu_(MenuCommand::Pick, MenuItem::Rules);
    ASSERT_EQ(game->RulesPlayed(), RuleSet::Open);
    EXPECT_TRUE(game->MenuShown()) << "the match is still won";
    Key('B');
    EXPECT_FALSE(game->MenuShown());
    EXPECT_EQ(game->MatchWinner(), -1);
    EXPECT_EQ(game->Players()[1].Score(), 0u);
    EXPECT_EQ(game->PuckCount(), 1u);
    EXPECT_FALSE(game->Pucks()[0].m_parked);
}

TEST_F(Menu, AGameNotOfferedItNeverShowsItAndItsKeysDoNothing) {
    Make(false);
    const std::uint64_t before = HashGameState(*game);
    for (int key : {KeyDown, KeyRight, KeyLeft, KeyUp, KeyEnter})
        Key(key);
    Menu_(MenuCommand::Pick, MenuItem::Start);
    Menu_(MenuCommand::Pick, MenuItem::Players);
    EXPECT_FALSE(game->MenuShown());
    EXPECT_EQ(HashGameState(*game), before);
    EXPECT_EQ(game->MenuSelection(), MenuItem::Players);
    EXPECT_FALSE(game->TwoPlayers());
    EXPECT_FALSE(game->GameStarted());
    WinAMatch(*game);
    EXPECT_FALSE(game->MenuShown()) << "nor between matches";
}

} // namespace
