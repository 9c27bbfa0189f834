// The keyboard and the mouse, as the platform delivers them to the game.

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "GameFixture.h"
#include "GameSetup.h"
#include "TableLayout.h"

namespace {

using Controls = GameFixture;

/// What one key does, seen from the game's fields, and whether it still acts while
/// Space has paused the game and while the help shows.
struct KeyRow {
    int key; // upper-case letter, digit, or the code of a key beyond them
    // Flags, counts, strengths and angles all come back as float, so one comparison in the tests
    // serves every row.
    std::function<float(Game&)> read;
    // The value once prepare has run on a new game. It must differ from after, or the row could
    // not tell an acting key from a dead one.
    float before;
    float after;
    bool whilePaused;
    bool overHelp;
    /// Brings the game to where the key shows its effect; none for most.
    std::function<void(Game&)> prepare = nullptr;
};

// Lets a yes-or-no field share the float readings of the table: true reads as 1 and false as 0.
float B(bool b) {
    return b ? 1.0f : 0.0f;
}

constexpr bool Yes = true, No = false;

// Builds the table on each call. The readings are functions of the game passed in and hold no game
// of their own, so the rows stay usable after a test has replaced its game.
std::vector<KeyRow> KeyTable() {
    // Makes a prepare step out of one key press. The strength-down rows need it because the game
    // starts at the lowest strength, 0.01: pressing 5 first raises it to 0.011, which T can then
    // lower.
    const auto pressed = [](int key) { return [key](Game& w) { w.OnKeyboard(key, true); }; };
    // Offers the menu and then presses the given keys in order to reach an item. With KeyDown the
    // selection goes from 0 to 1, where KeyRight changes the level; with KeyUp it wraps to the
    // last item, where Enter starts the game. The keys are captured by value, since the returned
    // function outlives the argument.
    const auto offered = [](std::vector<int> keys) {
        return [keys](Game& w) {
            w.SetMenuOffered(true);
            for (int key : keys)
                w.OnKeyboard(key, true);
        };
    };
    const auto selection = [](Game& w) { return static_cast<float>(w.MenuSelection()); };
    return {
        {'1', [](Game& w) { return B(w.LightsOn()[0]); }, 1, 0, No, No},
        {'2', [](Game& w) { return B(w.LightsOn()[1]); }, 1, 0, No, No},
        {'9', [](Game& w) { return B(w.LightsOn()[2]); }, 1, 0, No, No},
        {'0', [](Game& w) { return B(w.LightsOn()[3]); }, 1, 0, No, No},
        {'3', [](Game& w) { return B(w.Flippers()[0].IsFiring()); }, 0, 1, No, No},
        {'4', [](Game& w) { return B(w.Flippers()[3].IsFiring()); }, 0, 1, No, No},
        {'5', [](Game& w) { return w.Flippers()[0].Strength(); }, 0.01f, 0.011f, No, No},
        {'6', [](Game& w) { return w.Flippers()[1].Strength(); }, 0.01f, 0.011f, No, No},
        {'7', [](Game& w) { return w.Flippers()[2].Strength(); }, 0.01f, 0.011f, No, No},
        {'8', [](Game& w) { return w.Flippers()[3].Strength(); }, 0.01f, 0.011f, No, No},
        {'T', [](Game& w) { return w.Flippers()[0].Strength(); }, 0.011f, 0.01f, No, No, pressed('5')},
        {'Y', [](Game& w) { return w.Flippers()[1].Strength(); }, 0.011f, 0.01f, No, No, pressed('6')},
        {'U', [](Game& w) { return w.Flippers()[2].Strength(); }, 0.011f, 0.01f, No, No, pressed('7')},
        {'I', [](Game& w) { return w.Flippers()[3].Strength(); }, 0.011f, 0.01f, No, No, pressed('8')},
        {'A', [](Game& w) { return w.ViewZ(); }, 0, 0.5f, No, No},
        {'S', [](Game& w) { return w.ViewZ(); }, 0, -0.5f, No, No},
        {'Z', [](Game& w) { return w.ViewY(); }, 0, 0.5f, No, No},
        {'X', [](Game& w) { return w.ViewY(); }, 0, -0.5f, No, No},
        {'O', [](Game& w) { return w.Yaw(); }, 30, 0, No, No, [](Game& w) { GameSetup(w).Yaw() = 30.0f; }},
        {'B', [](Game& w) { return B(w.GameStarted()); }, 0, 1, No, No},
        {'C', [](Game& w) { return B(w.BlendTextures()); }, 0, 1, No, No},
        // The menu's keys, with the menu offered as a new game offers it.
        {KeyUp, selection, 0, MenuItemCount - 1, No, No, offered({})},
        {KeyDown, selection, 0, 1, No, No, offered({})},
        {KeyLeft, [](Game& w) { return B(w.TwoPlayers()); }, 0, 1, No, No, offered({})},
        {KeyRight, [](Game& w) { return static_cast<float>(w.Level()); }, 1, 2, No, No, offered({KeyDown})},
        {KeyEnter, [](Game& w) { return B(w.GameStarted()); }, 0, 1, No, No, offered({KeyUp})},
        {'F', [](Game& w) { return B(w.Fullscreen()); }, 0, 1, Yes, No},
        {'V', [](Game& w) { return B(w.FollowsPuck()); }, 0, 1, No, No},
        {'N', [](Game& w) { return B(w.Wireframe()); }, 0, 1, No, No},
        {'L', [](Game& w) { return static_cast<float>(w.PuckCount()); }, 1, 2, No, No},
        {'M', [](Game& w) { return static_cast<float>(w.PuckCount()); }, 1, 0, No, No},
        {'P', [](Game& w) { return static_cast<float>(w.PuckCount()); }, 2, 1, No, No, pressed('L')},
        {'R', [](Game& w) { return static_cast<float>(w.Players()[0].Score() + w.Players()[1].Score()); }, 3,
         0, No, No,
         [](Game& w) {
             // One point against two gives the sum 3. If R cleared only one side, 2 or 1 would be
             // left, so a reading of 0 shows that both went.
             GameSetup(w).Players()[0].AddPoint();
             GameSetup(w).Players()[1].AddPoint();
             GameSetup(w).Players()[1].AddPoint();
         }},
        {'D', [](Game& w) { return static_cast<float>(w.Level()); }, 1, 2, No, No},
        {'G', [](Game& w) { return B(w.TwoPlayers()); }, 0, 1, No, No},
        {'Q', [](Game& w) { return B(w.Flippers()[1].IsFiring()); }, 0, 1, No, No,
         [](Game& w) { GameSetup(w).TwoPlayers() = true; }},
        {'W', [](Game& w) { return B(w.Flippers()[2].IsFiring()); }, 0, 1, No, No,
         [](Game& w) { GameSetup(w).TwoPlayers() = true; }},
        {' ', [](Game& w) { return B(w.PauseKeyed()); }, 0, 1, Yes, No},
        {'H', [](Game& w) { return B(w.HelpShown()); }, 0, 1, Yes, Yes},
        {KeyF1, [](Game& w) { return B(w.HelpShown()); }, 0, 1, Yes, Yes},
        // Over the help Escape closes it instead of quitting: either way it acts.
        {27, [](Game& w) { return B(w.QuitRequested()) - B(w.HelpShown()); }, 0, 1, Yes, Yes},
    };
}

// Gives a key a readable label for failure messages; no expectation depends on it.
std::string KeyName(int key) {
    return key == KeyF1 ? "F1" : key == 27 ? "Escape" : std::string("'") + char(key) + "'";
}

// Each code gets a new game, a key-up that must leave the reading alone, and then a key-down that
// must bring it to the row's after value.
TEST_F(Controls, EveryKeyOfTheTableActsAlikeInBothCasesAndNotOnKeyUp) {
    for (const KeyRow& row : KeyTable()) {
        const bool letter = row.key >= 'A' && row.key <= 'Z';
        // Adding 32 turns an upper-case ASCII letter into its lower case, as 'A' (65) into 'a'
        // (97). Other keys have no second case, so their code simply runs twice.
        for (int code : {row.key, letter ? row.key + 32 : row.key}) {
            SCOPED_TRACE("key " + KeyName(row.key) + " code " + std::to_string(code));
            // The framework has already set the fixture up, so it is torn down before being set up
            // again. This order leaves exactly one live game for the framework's own TearDown at
            // the end.
            TearDown();
            SetUp();
            if (row.prepare)
                row.prepare(*game);
            // Stops the test at once when the starting value is wrong, since the readings after
            // the key would then prove nothing.
            ASSERT_FLOAT_EQ(row.read(*game), row.before);
            // The key-up comes first, while the reading is still at before; after the key-down a
            // change could no longer be put down to one or the other.
            game->OnKeyboard(code, false);
            EXPECT_FLOAT_EQ(row.read(*game), row.before) << "a key-up must do nothing";
            game->OnKeyboard(code, true);
            // The tolerance allows for rounding in the strength steps, yet is a thousandth of the
            // smallest change in the table, 0.001.
            EXPECT_NEAR(row.read(*game), row.after, 1e-6);
        }
    }
}

// Puts the game on hold, presses each row's key and compares whether the reading moved with what
// the row promises for that hold.
TEST_F(Controls, OnlyTheirOwnKeysActWhilePausedAndOverTheHelp) {
    struct Hold {
        const char* name;
        int key;
        // Points at the KeyRow column that answers for this hold, so one loop body checks both
        // columns.
        bool KeyRow::*acts;
    };
    for (const Hold& hold :
         {Hold{"paused", ' ', &KeyRow::whilePaused}, Hold{"help", 'H', &KeyRow::overHelp}}) {
        for (const KeyRow& row : KeyTable()) {
            SCOPED_TRACE(std::string(hold.name) + ", key " + KeyName(row.key));
            TearDown();
            SetUp();
            // Must run before the hold: the keys that prepare presses, such as 5 or L, are
            // themselves ignored while the game is held.
            if (row.prepare)
                row.prepare(*game);
            Key(hold.key);
            // Read after the hold and not taken from before, because the hold can move the reading
            // itself. Over the help the Escape row reads 0 - 1 = -1, and closing the help brings
            // it to 0, which counts as acting.
            const float held = row.read(*game);
            Key(row.key);
            // The member access binds tighter than the pointer-to-member operator, so this reads
            // the column hold.acts of row. Exact comparison is right here: an ignored key leaves
            // the very same value.
            EXPECT_EQ(row.read(*game) != held, row.*hold.acts);
        }
    }
}

/// What the game asks of the shell for an input: the sound, the window and the end of
/// the run are the shell's to carry out, and only where the control acts.
TEST_F(Controls, AnInputSaysWhatTheShellMustDoWhereItsControlActs) {
    struct Case {
        const char* name;
        /// Held before the input: none, Space's pause, or the help.
        int hold;
        InputEvent input;
        ShellAction action;
        // The direction for Volume, -1 for down and 1 for up; the other actions in these cases
        // carry 0.
        int target;
    };
    // Makes a key-down: the last value is 1 for pressed, and the case where K is let go passes 0
    // there.
    const auto key = [](int code) { return InputEvent{InputEvent::Kind::Key, code, 1}; };
    const Case cases[] = {
        {"K", 0, key('K'), ShellAction::Sound, 0},
        {"K paused", ' ', key('k'), ShellAction::Sound, 0},
        {"K over the help", 'H', key('K'), ShellAction::Sound, 0},
        {"minus", 0, key('-'), ShellAction::Volume, -1},
        {"equals over the help", 'H', key('='), ShellAction::Volume, 1},
        {"F", 0, key('F'), ShellAction::WindowMode, 0},
        {"F over the help", 'H', key('F'), ShellAction::Nothing, 0},
        {"Escape", 0, key(27), ShellAction::Quit, 0},
        {"B", 0, key('B'), ShellAction::Nothing, 0},
        {"K let go", 0, InputEvent{InputEvent::Kind::Key, 'K', 0}, ShellAction::Nothing, 0},
        {"left button", 0, InputEvent{InputEvent::Kind::Button, 0, 1}, ShellAction::Nothing, 0},
        {"a move", 0, InputEvent{InputEvent::Kind::Move, 10, 10}, ShellAction::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The keys that start a hold go through the same entry point, and neither Space nor H may
        // ask anything of the shell.
        if (c.hold != 0) {
            EXPECT_EQ(game->OnInput(key(c.hold)).action, ShellAction::Nothing);
        }
        const ShellRequest request = game->OnInput(c.input);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.target, c.target);
    }
}

// Gathers the key codes from both sides and compares them, so a key missing from either table
// fails.
TEST(ControlsTable, EveryKeyTheGameTakesHasARowAboveAndEveryRowAKey) {
    // A key added to the controls has its effect written down here too.
    std::vector<int> keys;
    for (const Control& control : AllControls()) {
        // inputCount bounds the loop; a control can have several inputs, and each key among them
        // needs its own row.
        for (int i = 0; i < control.inputCount; ++i) {
            const ControlInput& input = control.inputs[i];
            // Mouse inputs are left out, and so are keys without a game action, which have no row
            // in KeyTable.
            if (input.device == ControlInput::Device::Key && input.action != GameAction::None)
                keys.push_back(input.code);
        }
    }
    std::vector<int> tested;
    for (const KeyRow& row : KeyTable())
        tested.push_back(row.key);
    // Sorting makes the order of the two tables irrelevant but keeps duplicates, so a key listed
    // twice on one side only still fails.
    std::sort(keys.begin(), keys.end());
    std::sort(tested.begin(), tested.end());
    EXPECT_EQ(keys, tested);
}

/// A row of README's controls table, or the row the table of controls gives for it.
using ReadmeRow = std::vector<std::string>;

/// The rows of the table under README's "## Controls", past its header, cell by cell.
std::vector<ReadmeRow> ReadmeControlRows() {
    std::ifstream readme(RINKVANE_SOURCE_DIR "/README.md");
    // An ASSERT cannot be used in a function that returns a value. With the file missing the loop
    // reads nothing, and the caller stops on the empty result.
    EXPECT_TRUE(readme) << "README.md";
    std::vector<ReadmeRow> rows;
    std::string line;
    bool inSection = false;
    int headerLines = 0;
    while (std::getline(readme, line)) {
        // A prefix test for second-level headings. A line starting with "### " does not match, so
        // a subheading does not end the section.
        if (line.rfind("## ", 0) == 0) {
            if (inSection)
                break;
            inSection = line == "## Controls";
            continue;
        }
        // Text before the table is skipped, while the first line without a leading bar after a row
        // ends the reading, so a second table in the section is not mixed in.
        if (!inSection || line.rfind("|", 0) != 0) {
            if (inSection && !rows.empty())
                break; // the table has ended
            continue;
        }
        // Skips the column titles and the dashes beneath them. Only table lines inside the section
        // get this far, so other tables do not use up the count.
        if (headerLines < 2) {
            ++headerLines;
            continue;
        }
        ReadmeRow cells;
        // Starts past the leading bar, which would otherwise yield an empty first cell.
        std::size_t start = 1;
        // Each cell ends at the next bar and anything after the last bar is dropped: "| F | full
        // screen | yes | no |" gives four cells.
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
            std::string cell = line.substr(start, bar - start);
            // Trims both ends. For a cell of nothing but spaces the search finds no position and
            // this erases it all; the next search also fails, and its result plus one wraps to 0,
            // a valid position in the empty string.
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Puts the cells back into README form, so {"a", "b"} becomes "| a | b |" and a missing row can be
// copied from the failure message.
std::string Joined(const ReadmeRow& row) {
    std::string text;
    for (const std::string& cell : row)
        text += "| " + cell + " ";
    return text + "|";
}

// Looks for each side's rows in the other first, so that a failure names the exact row, and
// compares the whole lists afterwards.
TEST(ControlsTable, TheReadmeListsEveryControlAsTheGameHasIt) {
    std::vector<ReadmeRow> expected;
    for (const Control& control : AllControls())
        expected.push_back({ControlInputNames(control).text, control.words,
                            control.whilePaused ? "yes" : "no", control.overHelp ? "yes" : "no"});
    const std::vector<ReadmeRow> readme = ReadmeControlRows();
    ASSERT_FALSE(readme.empty()) << "no table under README's Controls heading";
    for (const ReadmeRow& row : expected)
        EXPECT_TRUE(std::find(readme.begin(), readme.end(), row) != readme.end()) << "README lacks the row\n"
                                                                                  << Joined(row);
    for (const ReadmeRow& row : readme)
        EXPECT_TRUE(std::find(expected.begin(), expected.end(), row) != expected.end())
            << "README has a row the game does not\n"
            << Joined(row);
    // Catches what the searches above cannot: rows in another order, or one repeated.
    EXPECT_EQ(readme, expected) << "the same rows, in the help's order";
}

TEST_F(Controls, StrengthDownKeysStopAtTheLowestStrength) {
    // Up and down once must cancel out, from 0.01 to 0.011 and back, before the lower limit is
    // tried.
    Key('5');
    Key('T');
    EXPECT_NEAR(game->Flippers()[0].Strength(), 0.01f, 1e-9);
    // All four flippers now stand at the lowest strength, so each of these presses asks for less
    // than the limit.
    for (char key : {'T', 'Y', 'U', 'I'})
        Key(key);
    for (Flipper* f : {&GameSetup(*game).Flippers()[0], &GameSetup(*game).Flippers()[1],
                       &GameSetup(*game).Flippers()[2], &GameSetup(*game).Flippers()[3]})
        EXPECT_FLOAT_EQ(f->Strength(), 0.01f);
}

TEST_F(Controls, TogglesFlipBackOnTheSecondPress) {
    Key('N');
    // The lower-case code must reach the same toggle as the upper-case one.
    Key('n');
    EXPECT_FALSE(game->Wireframe());
    Key('1');
    Key('1');
    EXPECT_TRUE(game->LightsOn()[0]);
}

TEST_F(Controls, KeysWithoutARowAndCodesOutsideTheKeySetDoNothing) {
    // The whole game state as the trace shows it, before and after.
    const std::uint64_t before = HashGameState(*game);
    // 'D', 'Q', space, Enter, 'p'+256 (beyond a byte), negatives, a huge code, and
    // 112+256: a function key as the platform passes it must not act as 'P'.
    for (int code : {int('D'), int('Q'), int('d'), 13, 'P' + 256, 112 + 256, -1, -200, 1 << 30, 256})
        Key(code);
    EXPECT_EQ(HashGameState(*game), before);
    EXPECT_FALSE(game->QuitRequested());
}

TEST_F(Controls, AddingPucksWrapsPastFourAndPlacesEveryPuckAnew) {
    // The pointer is kept while the count changes, so the test relies on the pucks staying in
    // place and on all four existing however many are in play.
    Puck* p = GameSetup(*game).Pucks();
    // Position and speed are moved off their starting values, to show whether a press of L places
    // the puck anew.
    p[0].m_x = 7.0f;
    p[0].SetSpeed(0.5f);
    Key('L');
    Key('L');
    Key('L');
    EXPECT_EQ(game->PuckCount(), 4u);
    EXPECT_FLOAT_EQ(p[0].m_x, 7.0f) << "L below the wrap only changes the count";
    Key('L');
    EXPECT_EQ(game->PuckCount(), 1u);
    // Covers all four although only one is left in play: the wrap also places the pucks it takes
    // out.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(p[i].m_x, PuckStarts[i].x);
        EXPECT_FLOAT_EQ(p[i].m_z, PuckStarts[i].z);
        EXPECT_EQ(p[i].Step(), 0.0f);
        // The expected value is the float -0.1f widened to double. It differs from the double -0.1
        // by about 1.5e-9, far more than this comparison allows.
        EXPECT_DOUBLE_EQ(p[i].Direction().x, double(-0.1f));
        EXPECT_DOUBLE_EQ(p[i].Direction().z, double(0.1f));
    }
}

TEST_F(Controls, RemovingStopsAtZeroAndTheReturningPuckKeepsItsState) {
    GameSetup(*game).Pucks()[0].m_x = -3.0f;
    GameSetup(*game).Pucks()[0].m_parked = true;
    Key('M');
    // The count is already 0 here. It is unsigned, so a further decrement would wrap to a huge
    // number.
    Key('M');
    EXPECT_EQ(game->PuckCount(), 0u);
    Key('L');
    EXPECT_EQ(game->PuckCount(), 1u);
    EXPECT_FLOAT_EQ(game->Pucks()[0].m_x, -3.0f);
    EXPECT_TRUE(game->Pucks()[0].m_parked);
}

TEST_F(Controls, ResetBringsBackOnlyThePucksInPlayAndClearsWinnersNotScores) {
    Puck* p = GameSetup(*game).Pucks();
    Key('L'); // two in play
    // Changes the two pucks in play and also the third, which is the control: P must leave it
    // alone.
    for (int i = 0; i < 3; ++i) {
        p[i].m_x = 9.0f;
        p[i].m_parked = true;
    }
    for (int i = 0; i < 6; ++i)
        GameSetup(*game).Players()[0].AddPoint();
    // The flags are set directly on both sides, so the test does not depend on how a win is
    // reached.
    GameSetup(*game).Players()[0].SetWon(true);
    GameSetup(*game).Players()[1].SetWon(true);
    Key('P');
    EXPECT_EQ(game->PuckCount(), 1u);
    EXPECT_FLOAT_EQ(p[0].m_x, 2.5f);
    // This puck was in play when P was pressed, so it is reset even though the count then drops to
    // 1.
    EXPECT_FALSE(p[1].m_parked);
    EXPECT_FLOAT_EQ(p[2].m_x, 9.0f) << "a puck out of play keeps its state";
    EXPECT_TRUE(p[2].m_parked);
    EXPECT_FALSE(game->Players()[0].HasWon());
    EXPECT_FALSE(game->Players()[1].HasWon());
    EXPECT_EQ(game->Players()[0].Score(), 6u);
}

// Checks each side by itself, where the row for R in the table sees only the sum.
TEST_F(Controls, ResetScoresZeroesBothSides) {
    GameSetup(*game).Players()[0].AddPoint();
    GameSetup(*game).Players()[1].AddPoint();
    Key('R');
    EXPECT_EQ(game->Players()[0].Score(), 0u);
    EXPECT_EQ(game->Players()[1].Score(), 0u);
}

TEST_F(Controls, LeftDragTurnsTheTableHalfADegreePerPixel) {
    // Gives the drag a known starting point, so the next move counts as 10 pixels from x = 100.
    game->OnMouseMove(100, 300); // no button: only the last position changes
    EXPECT_EQ(game->Yaw(), 0.0f);
    game->OnMouseButton(0, true);
    EXPECT_TRUE(game->Flippers()[0].IsFiring());
    game->OnMouseMove(110, 300);
    EXPECT_FLOAT_EQ(game->Yaw(), 5.0f);
    game->OnMouseMove(104, 290); // left by 6: back 3 degrees; no pitch without the right button
    EXPECT_FLOAT_EQ(game->Yaw(), 2.0f);
    EXPECT_FLOAT_EQ(game->Pitch(), 10.0f);
    game->OnMouseButton(0, false);
    // With the button up, 196 pixels to the right turn nothing, yet the position is still recorded
    // for a later drag.
    game->OnMouseMove(300, 300);
    EXPECT_FLOAT_EQ(game->Yaw(), 2.0f);
    EXPECT_EQ(game->LastMouseX(), 300);
    EXPECT_EQ(game->LastMouseY(), 300);
}

TEST_F(Controls, RightDragTiltsTheSceneAndFiresFlipperFour) {
    game->OnMouseMove(500, 400);
    game->OnMouseButton(2, true);
    EXPECT_TRUE(game->Flippers()[3].IsFiring());
    EXPECT_TRUE(game->RightButtonDown());
    // Up by 20 pixels (y grows upward): pitch falls by 20 * 0.05 = 1 degree.
    game->OnMouseMove(500, 420);
    EXPECT_FLOAT_EQ(game->Pitch(), 9.0f);
    game->OnMouseMove(500, 380); // down by 40: up 2 degrees
    EXPECT_FLOAT_EQ(game->Pitch(), 11.0f);
    EXPECT_EQ(game->Yaw(), 0.0f);
}

TEST_F(Controls, OPutsTheViewBackAsTheGameStartsAndLeavesTheGlideAndFollowing) {
    // Lets the intro move away from its start; otherwise a restart caused by O would not show in
    // the values kept below.
    Frames(30);
    const float introY = game->IntroY();
    const float introZ = game->IntroZ();
    game->OnMouseMove(100, 100);
    game->OnMouseButton(0, true);
    game->OnMouseMove(364, 100); // 264 pixels: the table turned 132 degrees
    game->OnMouseButton(0, false);
    game->OnMouseButton(2, true);
    game->OnMouseMove(364, 60); // down by 40: tilted 2 degrees more
    game->OnMouseButton(2, false);
    // A moves ViewZ to 0.5 and X moves ViewY to -0.5, so O has both shifts to undo as well as the
    // two angles.
    Key('A');
    Key('X');
    Key('V');
    // Makes sure the view really was turned and tilted, without which the checks after O would
    // pass for nothing.
    ASSERT_FLOAT_EQ(game->Yaw(), 132.0f);
    ASSERT_FLOAT_EQ(game->Pitch(), 12.0f);

    Key('O');
    EXPECT_EQ(game->Yaw(), 0.0f);
    EXPECT_EQ(game->Pitch(), 10.0f);
    EXPECT_EQ(game->ViewZ(), 0.0f);
    EXPECT_EQ(game->ViewY(), 0.0f);
    EXPECT_TRUE(game->FollowsPuck()) << "following stays as it was";
    // No frame runs between the two readings, so the glide must match exactly.
    EXPECT_EQ(game->IntroY(), introY) << "the intro does not start again";
    EXPECT_EQ(game->IntroZ(), introZ);
}

TEST_F(Controls, MiddleButtonAndReleasesFireNothing) {
    game->OnMouseButton(1, true);
    // These releases come without a press before them, and 7 below is a button number outside the
    // three used here.
    game->OnMouseButton(0, false);
    game->OnMouseButton(2, false);
    game->OnMouseButton(7, true);
    EXPECT_FALSE(game->Flippers()[0].IsFiring());
    EXPECT_FALSE(game->Flippers()[3].IsFiring());
    EXPECT_FALSE(game->LeftButtonDown());
}

TEST_F(Controls, KeyThreeFiresWithoutStartingADrag) {
    Key('3');
    EXPECT_TRUE(game->Flippers()[0].IsFiring());
    // During a left drag this move would turn the table; key 3 fires the same flipper as the left
    // button but must not count as holding it.
    game->OnMouseMove(50, 0);
    EXPECT_EQ(game->Yaw(), 0.0f);
}

} // namespace
