// The hints on the screen name their keys from the table of controls, so a key moved
// in the table moves in every hint; a game test holds each hint to the table.

#include "ScreenText.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "Controls.h"
#include "MatchRules.h"
#include "Player.h"

namespace {
/// The pause banner's first line when the window lost the focus; Space goes on as from any pause.
constexpr const char* FocusPauseTitle = "PAUSED: the window lost the focus";
/// The board's labels, named once: the renderer draws them from the frame.
constexpr const char* LeftButtonLabel = "Left Mouse Button";
constexpr const char* RightButtonLabel = "Right Mouse Button";
constexpr const char* ComputerLabel = "Computer Controlled";
constexpr const char* FirstPlayerLabel = "Player 1";
constexpr const char* OtherPlayerLabel = "The other player";
constexpr const char* MenuTitle = "START MENU";

/// The name of the menu key for `command`.
const char* MenuKey(MenuCommand command, ControlNames& held) {
    held = ActionInputName(GameAction::Menu, static_cast<int>(command));
    return held.text;
}

/// `format` with the names into `line` of `size` bytes. A line cut short would misname
/// its key: the game test compares every hint whole.
__attribute__((format(printf, 3, 4))) void Format(char* line, std::size_t size, const char* format, ...) {
    std::va_list names;
    va_start(names, format);
    std::vsnprintf(line, size, format, names);
    va_end(names);
}

const char* Key(GameAction action, int target, ControlNames& held) {
    held = ActionInputName(action, target);
    return held.text;
}

ScreenText MakeScreenText() {
    using A = GameAction;
    ScreenText t{};
    ControlNames a, b, c, d;
    // "H or F1": the help's keys as a hint names them.
    const ControlNames helpKeys = ActionInputNames(A::ToggleHelp, " or ");
    Format(t.startKey, sizeof t.startKey, "Hit %s Key On Your KeyBoard", Key(A::StartPlay, 0, a));
    Format(t.startHelp, sizeof t.startHelp, "%s: help, rules and controls", helpKeys.text);
    Format(t.pauseHint, sizeof t.pauseHint, "%s: go on      %s: help", Key(A::TogglePause, 0, a),
           helpKeys.text);
    t.focusPauseTitle = FocusPauseTitle;
    Format(t.problemsHint, sizeof t.problemsHint, "Some game files could not be read: press %s",
           Key(A::ToggleHelp, 0, a));
    t.leftButtonLabel = LeftButtonLabel;
    t.rightButtonLabel = RightButtonLabel;
    t.computerLabel = ComputerLabel;
    t.firstPlayerLabel = FirstPlayerLabel;
    t.otherPlayerLabel = OtherPlayerLabel;
    Format(t.secondPlayerNearLabel, sizeof t.secondPlayerNearLabel, "Player 2: %s",
           Key(A::SecondPlayerFire, 1, a));
    Format(t.secondPlayerFarLabel, sizeof t.secondPlayerFarLabel, "Player 2: %s",
           Key(A::SecondPlayerFire, 2, a));
    Format(t.matchRulesLine, sizeof t.matchRulesLine, "Match: the first to %u wins",
           static_cast<unsigned>(Player::WinningScore));
    Format(t.openRulesLine, sizeof t.openRulesLine, "Open play: %s serves",
           Key(A::ResetPucksAndWinners, 0, a));
    Format(t.winnerReset, sizeof t.winnerReset, " Wins. Reset! (%s)", Key(A::ResetScores, 0, a));
    Format(t.newMatch, sizeof t.newMatch, "New match: %s, then %s", Key(A::ResetScores, 0, a),
           Key(A::ResetPucksAndWinners, 0, b));
    Format(t.serve, sizeof t.serve, "No puck in play: %s serves one (%s adds one)",
           Key(A::ResetPucksAndWinners, 0, a), Key(A::AddPuck, 0, b));
    Format(t.newMatchByServe, sizeof t.newMatchByServe, "New match: %s or %s",
           Key(A::ResetPucksAndWinners, 0, a), Key(A::StartPlay, 0, b));
    Format(t.serveCount, sizeof t.serveCount, "%s serves now", Key(A::ResetPucksAndWinners, 0, a));
    Format(t.reserved, sizeof t.reserved, "Served again: no flipper played the puck for %d seconds",
           MatchRule::StallSeconds);
    // The first controller plays the user's end, the second the far one.
    for (int slot = 0; slot < PadSlots; ++slot) {
        Format(t.padConnected[slot], sizeof t.padConnected[slot],
               "Controller %d connected: it plays the %s end", slot + 1, slot == 0 ? "right" : "left");
        Format(t.padDisconnected[slot], sizeof t.padDisconnected[slot], "Controller %d disconnected",
               slot + 1);
    }
    t.menuTitle = MenuTitle;
    Format(t.menuMoveHint, sizeof t.menuMoveHint, "%s, %s: choose    %s, %s: change",
           MenuKey(MenuCommand::Up, a), MenuKey(MenuCommand::Down, b), MenuKey(MenuCommand::Left, c),
           MenuKey(MenuCommand::Right, d));
    Format(t.menuActHint, sizeof t.menuActHint, "%s or a click: start, or the next value",
           MenuKey(MenuCommand::Enter, a));
    Format(t.menuStart, sizeof t.menuStart, "START  (%s or %s)", MenuKey(MenuCommand::Enter, a),
           Key(A::StartPlay, 0, b));
    Format(t.helpTitle, sizeof t.helpTitle,
           "RINKVANE - RULES AND CONTROLS (the game is paused; %s or %s to go back)",
           ActionInputNames(A::ToggleHelp, ", ").text, Key(A::Quit, 0, a));
    Format(t.rules[0], sizeof t.rules[0],
           "Your end: the two flippers by the Left and Right Mouse Button labels. The computer plays the "
           "end marked %s; with two players (%s) player 2 plays that end with %s, player 1 this one with "
           "the mouse.",
           ComputerLabel, Key(A::ToggleTwoPlayers, 0, a),
           ActionInputNames(A::SecondPlayerFire, " and ").text);
    Format(t.rules[1], sizeof t.rules[1],
           "A puck in a goal scores a point for the other side. The first to %u points wins.",
           static_cast<unsigned>(Player::WinningScore));
    Format(t.rules[2], sizeof t.rules[2],
           "%s serves a puck (%s adds one), %s resets the scores for a new match, %s pauses.",
           Key(A::ResetPucksAndWinners, 0, a), Key(A::AddPuck, 0, b), Key(A::ResetScores, 0, c),
           Key(A::TogglePause, 0, d));
    for (const Control& control : AllControls()) {
        if (t.helpRowCount == ScreenText::MaxHelpRows)
            break;
        ScreenText::HelpRow& row = t.helpRows[t.helpRowCount++];
        Format(row.keys, sizeof row.keys, "%s", ControlInputNames(control).text);
        row.words = control.words;
        row.tellsSound = control.shell == ShellAction::Sound;
        row.tellsLevel = control.inputs[0].action == GameAction::StepComputerLevel;
    }
    return t;
}

} // namespace

const ScreenText& TheScreenText() {
    static const ScreenText text = MakeScreenText();
    return text;
}
