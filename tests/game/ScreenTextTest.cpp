// The words on the screen that name keys and the computer's levels: each hint reads as
// the reference pictures show it, and every key it names is the key the table of
// controls binds to the action the hint tells of.

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Controls.h"
#include "Game.h"
#include "GameFixture.h"
#include "InputEvent.h"
#include "ScreenText.h"

namespace {

/// A key a hint names, and what the hint says it does.
struct NamedKey {
    // Spelled just as the hint spells it, because the same string is searched for in the line and
    // turned into a key code by KeyCode.
    const char* name;
    GameAction action;
    // Which one the action works on: for SecondPlayerFire the flipper's index (1 for Q, 2 for W),
    // for Menu the MenuCommand as a number, and 0 for the other actions listed here.
    int target;
};

/// The key code of a name as the hints write it.
int KeyCode(const std::string& name) {
    if (name == "Space")
        return ' ';
    if (name == "Escape")
        return 27;
    if (name == "F1")
        return KeyF1;
    // These keys have no character of their own, so their codes come from the named constants.
    const std::pair<const char*, int> menuKeys[] = {
        {"Up", KeyUp}, {"Down", KeyDown}, {"Left", KeyLeft}, {"Right", KeyRight}, {"Enter", KeyEnter}};
    for (const auto& key : menuKeys)
        if (name == key.first)
            return key.second;
    // A one-character name is its own code, so "B" gives 'B'. A longer name that matched nothing
    // above gives -1, so a new word used in a hint needs its own entry here.
    return name.size() == 1 ? name[0] : -1;
}

/// ScreenText's lines are arrays; the table reads them through one pointer type.
template <std::size_t Size> const char* Line(const ScreenText& text, const char (ScreenText::*line)[Size]) {
    // Size is deduced afresh for each member, which lets lines of different lengths share one
    // table column. The array decays to a pointer into text, so nothing is copied and text has to
    // outlive the result.
    return text.*line;
}

// Each case is checked twice: its wording against a literal, then each key listed for it against
// the control table. Rebinding a key without rewording its hint fails the second check, and
// rewording a hint fails the first.
TEST(ScreenText, EveryHintReadsAsOnScreenAndNamesTheKeyTheTableBinds) {
    using A = GameAction;
    const ScreenText& t = TheScreenText();
    struct Case {
        const char* where;
        const char* line;
        const char* text;
        // Left empty for a line that names no key; the loop over the keys then does nothing and
        // just the wording is checked.
        std::vector<NamedKey> keys;
    };
    const Case cases[] = {
        {"start prompt",
         Line(t, &ScreenText::startKey),
         "Hit B Key On Your KeyBoard",
         {{"B", A::StartPlay, 0}}},
        {"start prompt's help line",
         Line(t, &ScreenText::startHelp),
         "H or F1: help, rules and controls",
         {{"H", A::ToggleHelp, 0}, {"F1", A::ToggleHelp, 0}}},
        {"pause banner",
         Line(t, &ScreenText::pauseHint),
         "Space: go on      H or F1: help",
         {{"Space", A::TogglePause, 0}, {"H", A::ToggleHelp, 0}, {"F1", A::ToggleHelp, 0}}},
        {"unreadable files line",
         Line(t, &ScreenText::problemsHint),
         "Some game files could not be read: press H",
         {{"H", A::ToggleHelp, 0}}},
        {"second player's near flipper's label",
         Line(t, &ScreenText::secondPlayerNearLabel),
         "Player 2: Q",
         {{"Q", A::SecondPlayerFire, 1}}},
        {"second player's far flipper's label",
         Line(t, &ScreenText::secondPlayerFarLabel),
         "Player 2: W",
         {{"W", A::SecondPlayerFire, 2}}},
        {"scoreboard's open rules",
         Line(t, &ScreenText::openRulesLine),
         "Open play: P serves",
         {{"P", A::ResetPucksAndWinners, 0}}},
        {"scoreboard's match rules", Line(t, &ScreenText::matchRulesLine), "Match: the first to 5 wins", {}},
        {"panel's winner line",
         Line(t, &ScreenText::winnerReset),
         " Wins. Reset! (R)",
         {{"R", A::ResetScores, 0}}},
        {"match line after a win",
         Line(t, &ScreenText::newMatch),
         "New match: R, then P",
         {{"R", A::ResetScores, 0}, {"P", A::ResetPucksAndWinners, 0}}},
        {"serve line",
         Line(t, &ScreenText::serve),
         "No puck in play: P serves one (L adds one)",
         {{"P", A::ResetPucksAndWinners, 0}, {"L", A::AddPuck, 0}}},
        {"match rules' line after a win",
         Line(t, &ScreenText::newMatchByServe),
         "New match: P or B",
         {{"P", A::ResetPucksAndWinners, 0}, {"B", A::StartPlay, 0}}},
        {"match rules' serve count",
         Line(t, &ScreenText::serveCount),
         "P serves now",
         {{"P", A::ResetPucksAndWinners, 0}}},
        {"match rules' line for a puck served again",
         Line(t, &ScreenText::reserved),
         "Served again: no flipper played the puck for 10 seconds",
         {}},
        {"start menu's first hint",
         Line(t, &ScreenText::menuMoveHint),
         "Up, Down: choose    Left, Right: change",
         {{"Up", A::Menu, static_cast<int>(MenuCommand::Up)},
          {"Down", A::Menu, static_cast<int>(MenuCommand::Down)},
          {"Left", A::Menu, static_cast<int>(MenuCommand::Left)},
          {"Right", A::Menu, static_cast<int>(MenuCommand::Right)}}},
        {"start menu's second hint",
         Line(t, &ScreenText::menuActHint),
         "Enter or a click: start, or the next value",
         {{"Enter", A::Menu, static_cast<int>(MenuCommand::Enter)}}},
        {"start menu's Start",
         Line(t, &ScreenText::menuStart),
         "START  (Enter or B)",
         {{"Enter", A::Menu, static_cast<int>(MenuCommand::Enter)}, {"B", A::StartPlay, 0}}},
        {"help's title",
         Line(t, &ScreenText::helpTitle),
         "RINKVANE - RULES AND CONTROLS (the game is paused; H, F1 or Escape to go back)",
         {{"H", A::ToggleHelp, 0}, {"F1", A::ToggleHelp, 0}, {"Escape", A::Quit, 0}}},
        {"first rule",
         t.rules[0],
         "Your end: the two flippers by the Left and Right Mouse Button labels. The computer plays the end "
         "marked Computer Controlled; with two players (G) player 2 plays that end with Q and W, player 1 "
         "this one with the mouse.",
         {{"G", A::ToggleTwoPlayers, 0}, {"Q", A::SecondPlayerFire, 1}, {"W", A::SecondPlayerFire, 2}}},
        {"second rule",
         t.rules[1],
         "A puck in a goal scores a point for the other side. The first to 5 points wins.",
         {}},
        {"third rule",
         t.rules[2],
         "P serves a puck (L adds one), R resets the scores for a new match, Space pauses.",
         {{"P", A::ResetPucksAndWinners, 0},
          {"L", A::AddPuck, 0},
          {"R", A::ResetScores, 0},
          {"Space", A::TogglePause, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.line, c.text) << "the " << c.where << " reads as the reference pictures show it";
        for (const NamedKey& key : c.keys) {
            // A plain substring search, which guards against listing a key the hint lacks but
            // proves little for a single letter: "B" is also found in "KeyBoard", and "R" in
            // "Reset". The exact comparison above is what pins the wording.
            EXPECT_NE(std::strstr(c.line, key.name), nullptr) << c.where << " names " << key.name;
            const ControlHit hit = FindKeyControl(KeyCode(key.name));
            // Has to be an ASSERT, since the next two lines read through hit.input. A failure ends
            // the whole test, so the cases after it are not run.
            ASSERT_TRUE(hit) << c.where << ": the table binds nothing to " << key.name;
            EXPECT_EQ(hit.input->action, key.action) << c.where << ": " << key.name << " does another thing";
            // Action alone can't tell some keys apart: Q and W both give SecondPlayerFire, and
            // just the targets 1 and 2 show which flipper each one fires.
            EXPECT_EQ(hit.input->target, key.target) << c.where << ": " << key.name << " works on another";
        }
    }
}

// Walks the controls and the help rows in step, so a row that is missing, surplus or out of order
// fails, not just one with the wrong words.
TEST(ScreenText, TheHelpHasEveryRowOfTheTableAndItsLevelRowTheLevelsInOrder) {
    const ScreenText& t = TheScreenText();
    int index = 0;
    for (const Control& control : AllControls()) {
        // Checked before the row is read, so a help shorter than the table stops the test instead
        // of indexing beyond its rows.
        ASSERT_LT(index, t.helpRowCount) << "the help lacks the row of " << control.words;
        const ScreenText::HelpRow& row = t.helpRows[index++];
        EXPECT_STREQ(row.keys, ControlInputNames(control).text);
        EXPECT_EQ(row.words, control.words);
        EXPECT_EQ(row.tellsSound, control.shell == ShellAction::Sound) << control.words;
        // The level row is recognised by the action of its first input alone.
        const bool levelRow = control.inputs[0].action == GameAction::StepComputerLevel;
        EXPECT_EQ(row.tellsLevel, levelRow) << control.words;
        if (!levelRow)
            continue;
        // The row's words list the levels D steps through, in its order.
        std::string levels;
        // The separator goes before each name but the first, giving "a, b, c" for three levels.
        for (int i = 0; i < ComputerLevelCount; ++i)
            levels += std::string(i > 0 ? ", " : "") + ComputerLevelName(static_cast<ComputerLevel>(i));
        // The fixed ending anchors the list: if the words named a further level after the last
        // one, the text following the joined names would no longer match.
        EXPECT_NE(std::string(control.words).find(levels + ", and round again"), std::string::npos)
            << control.words;
    }
    // Index now equals the number of controls, so this catches help rows left over after the last
    // of them.
    EXPECT_EQ(index, t.helpRowCount);
}

using FrameText = GameFixture;

TEST_F(FrameText, TheFrameNamesTheLevelFromTheListOfLevels) {
    // One frame is reused for all the Describe calls, so a name left from an earlier level shows
    // up as a failure.
    FrameDescription frame{};
    for (int i = 0; i < ComputerLevelCount; ++i) {
        const auto level = static_cast<ComputerLevel>(i);
        game->SetComputerLevel(level);
        game->Describe(frame);
        // Compares the letters, not the pointers.
        EXPECT_STREQ(frame.computerLevel, ComputerLevelName(level)) << "the help's level row";
        // The panel names only a level other than the usual one.
        if (level == ComputerLevel::Normal)
            EXPECT_EQ(frame.unusualLevel, nullptr);
        else
            EXPECT_STREQ(frame.unusualLevel, ComputerLevelName(level));
        // Compares addresses: the frame has to point at the one shared ScreenText, not at a copy
        // with the same words.
        EXPECT_EQ(frame.text, &TheScreenText());
        EXPECT_STREQ(frame.still.level, ComputerLevelName(level)) << "the scoreboard's level";
    }
    // With two players no computer plays: neither the scoreboard nor the panel names a level.
    game->SetTwoPlayers(true);
    // The frame still holds the last level's name from the loop, so the null checked next on the
    // scoreboard has to be written by this call.
    game->Describe(frame);
    EXPECT_EQ(frame.still.level, nullptr);
    EXPECT_EQ(frame.unusualLevel, nullptr);
}

} // namespace

namespace {

using FrameParts = GameFixture;

TEST_F(FrameParts, TheScenerysPartsOfTheSameStateAreTheSameBytesWhateverTheFrameHeldBefore) {
    // The scenery cache compares these parts byte for byte: bytes left over from
    // before, in a field or in padding, would lose it every kept picture.
    Key('B');
    Frames(3);
    FrameDescription first{};
    FrameDescription second{};
    for (FrameDescription* frame : {&first, &second}) {
        // The two fills must differ. A byte that Describe leaves alone stays 0xab in one frame and
        // 0xcd in the other and so fails the comparison; with equal fills it would match and go
        // unnoticed.
        const int garbage = frame == &first ? 0xab : 0xcd;
        std::memset(&frame->room, garbage, sizeof frame->room);
        std::memset(&frame->table, garbage, sizeof frame->table);
        std::memset(&frame->still, garbage, sizeof frame->still);
    }
    // No tick or key comes between the two calls, so both frames describe the same state and a
    // difference can come just from what they held before.
    game->Describe(first);
    game->Describe(second);
    // memcmp also covers the padding between fields, which comparing field by field would miss.
    EXPECT_EQ(std::memcmp(&first.room, &second.room, sizeof first.room), 0);
    EXPECT_EQ(std::memcmp(&first.table, &second.table, sizeof first.table), 0);
    // The level in this part is a pointer, so what has to match here is the address of the name,
    // not just its letters.
    EXPECT_EQ(std::memcmp(&first.still, &second.still, sizeof first.still), 0);
}

} // namespace
