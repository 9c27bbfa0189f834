#pragma once

#include "ShellRequest.h"

/// Every control of the game in one table: the keys or mouse buttons, what each does,
/// the words the help, README and --help show for it, and when it acts. The game's
/// input rules dispatch from it, the help draws it, and the shell carries out the
/// rows that are its own, so a control is added, changed or worded here alone.

/// What the game does for one key or button.
enum class GameAction : unsigned char {
    None, ///< nothing of the game's: the row is the shell's alone
    Quit,
    ToggleHelp,
    TogglePause,
    ToggleLight,  ///< target: the light
    Fire,         ///< target: the flipper
    FireAndTurn,  ///< a button: target fires; held, it turns the table
    FireAndTilt,  ///< a button: target fires; held, it tilts the scene
    StrengthUp,   ///< target: the flipper
    StrengthDown, ///< target: the flipper
    ViewNearer,
    ViewFarther,
    ViewUp,
    ViewDown,
    ResetView, ///< turn, tilt, distance and height as a game starts
    StartPlay,
    ToggleBlend,
    ToggleFullscreen,
    ToggleFollow,
    ToggleWireframe,
    AddPuck,
    RemovePuck,
    ResetPucksAndWinners,
    ResetScores,
    StepComputerLevel, ///< easy, normal, hard, expert, and round again
    ToggleTwoPlayers,
    SecondPlayerFire, ///< target: the flipper; only with two players, once per press
    Menu,             ///< target: the MenuCommand; only while the start menu shows
    MenuEnterOrServe, ///< while the start menu shows its Enter, else a serve
};

/// Whether `action` acts on the match, which two machines playing together share: there
/// it is carried out on both, for the same tick. The others are the player's own (the
/// view, the window, the sound, quitting) and stay on the machine whose input they were.
bool ActsOnMatch(GameAction action);

/// One key, mouse button or controller button of a row.
struct ControlInput {
    /// Pad: a button of either controller; FirstPad, SecondPad: of that one alone.
    enum class Device : unsigned char { Key, Button, Pad, FirstPad, SecondPad };
    Device device;
    /// Key: the platform's key code, a letter as its upper-case character (either
    /// case acts). Button: 0 left, 1 middle, 2 right. The pads: the PadButton.
    int code;
    GameAction action;
    /// The flipper or light the action works on, the volume's step or the menu's
    /// command; 0 when it needs none.
    int target;
};

struct Control {
    static constexpr int MaxInputs = 8;
    ControlInput inputs[MaxInputs];
    int inputCount;
    /// What it does, in the player's words.
    const char* words;
    /// Acts while Space has paused the game.
    bool whilePaused;
    /// Acts while the help shows.
    bool overHelp;
    ShellAction shell;
};

/// The table, in the order the help and README list it.
struct ControlTable {
    const Control* begin() const;
    const Control* end() const;
};
inline ControlTable AllControls() {
    return {};
}

/// A row and the input of it that an event matched; both null for none.
struct ControlHit {
    const Control* control = nullptr;
    const ControlInput* input = nullptr;
    explicit operator bool() const { return control != nullptr; }
};

/// The row of a key code. Codes 0 to 255 are compared lower-cased by the C library's
/// tolower, so a letter acts alike in both cases; other codes only as they stand.
ControlHit FindKeyControl(int key);
ControlHit FindButtonControl(int button);
/// The row of a button of the controller in `slot`.
ControlHit FindPadControl(int slot, int button);

/// How the help, README and --help name a row's inputs: "T, Y, U, I", "Space", a name
/// that two inputs share once ("D-pad"). Held in place, so the help draws it without
/// allocating. `separator` goes between two names ("H or F1" on the screen's hints).
struct ControlNames {
    char text[96];
};
ControlNames ControlInputNames(const Control& control, const char* separator = ", ");

// The hints on the screen name the keyboard and the mouse: the look-ups below pass over
// the controllers' inputs.

/// The first row with a key or mouse button for `action`; null for none.
const Control* FindActionControl(GameAction action);
/// The name of the input that does `action` (on `target`, where the action has one):
/// "P", "Space", "left mouse button"; empty for none.
ControlNames ActionInputName(GameAction action, int target = 0);
/// The names of all the inputs of the row that does `action`, `separator` between two.
ControlNames ActionInputNames(GameAction action, const char* separator);
