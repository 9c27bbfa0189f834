#include "Controls.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "InputEvent.h"
#include "MenuItems.h"

namespace {

constexpr ControlInput Key(int code, GameAction action, int target = 0) {
    return {ControlInput::Device::Key, code, action, target};
}

constexpr ControlInput MenuKey(int code, MenuCommand command) {
    return Key(code, GameAction::Menu, static_cast<int>(command));
}

constexpr ControlInput Button(int button, GameAction action, int target) {
    return {ControlInput::Device::Button, button, action, target};
}

constexpr ControlInput Pad(ControlInput::Device device, PadButton button, GameAction action, int target = 0) {
    return {device, static_cast<int>(button), action, target};
}

constexpr ControlInput MenuPad(PadButton button, MenuCommand command) {
    return Pad(ControlInput::Device::Pad, button, GameAction::Menu, static_cast<int>(command));
}

constexpr int Escape = 27;

/// When a row acts: in play only; also while Space has paused the game; always, the
/// help showing too.
enum class Acts { InPlay, AlsoPaused, Always };

constexpr Control Row(std::initializer_list<ControlInput> inputs, const char* words, Acts acts = Acts::InPlay,
                      ShellAction shell = ShellAction::Nothing) {
    Control control{};
    for (const ControlInput& input : inputs)
        control.inputs[control.inputCount++] = input;
    control.words = words;
    control.whilePaused = acts != Acts::InPlay;
    control.overHelp = acts == Acts::Always;
    control.shell = shell;
    return control;
}

using A = GameAction;
using D = ControlInput::Device;
using P = PadButton;

// The player's controls first, then pause, help and quitting; the sound comes last, so
// the help's closing line tells whether it is on.
constexpr Control Table[] = {
    Row({Key('B', A::StartPlay)}, "start play"),
    // The menu's keys act only while it shows, before the first serve and between matches.
    Row({MenuKey(KeyUp, MenuCommand::Up), MenuKey(KeyDown, MenuCommand::Down),
         MenuPad(P::DpadUp, MenuCommand::Up), MenuPad(P::DpadDown, MenuCommand::Down)},
        "start menu: the item above, below (a click on an item acts on it)"),
    Row({MenuKey(KeyLeft, MenuCommand::Left), MenuKey(KeyRight, MenuCommand::Right),
         MenuPad(P::DpadLeft, MenuCommand::Left), MenuPad(P::DpadRight, MenuCommand::Right)},
        "start menu: the item's value back, on"),
    Row({MenuKey(KeyEnter, MenuCommand::Enter)},
        "start menu: on Start, play starts (as B; between matches as P); on another item, its next value"),
    // The controllers' own rows: the first controller plays your end, the second the far end.
    Row({Pad(D::Pad, P::A, A::MenuEnterOrServe)}, "serve (as P); in the start menu, as Enter"),
    Row({Pad(D::FirstPad, P::LeftShoulder, A::Fire, 0), Pad(D::FirstPad, P::LeftTrigger, A::Fire, 0),
         Pad(D::FirstPad, P::RightShoulder, A::Fire, 3), Pad(D::FirstPad, P::RightTrigger, A::Fire, 3),
         Pad(D::SecondPad, P::LeftShoulder, A::SecondPlayerFire, 1),
         Pad(D::SecondPad, P::LeftTrigger, A::SecondPlayerFire, 1),
         Pad(D::SecondPad, P::RightShoulder, A::SecondPlayerFire, 2),
         Pad(D::SecondPad, P::RightTrigger, A::SecondPlayerFire, 2)},
        "controller 1 fires your near-side, far-side flipper; controller 2 the far end's"),
    Row({Button(0, A::FireAndTurn, 0)}, "fire your flipper at the near side (and drag: turn the table)"),
    Row({Button(2, A::FireAndTilt, 3)}, "fire your flipper at the far side (and drag: tilt the view)"),
    Row({Key('3', A::Fire, 0), Key('4', A::Fire, 3)},
        "fire the left-button or right-button flipper without a drag"),
    Row({Key('Q', A::SecondPlayerFire, 1), Key('W', A::SecondPlayerFire, 2)},
        "two players: the second player fires the near-side, far-side flipper (a held key fires once)"),
    Row({Key('5', A::StrengthUp, 0), Key('6', A::StrengthUp, 1), Key('7', A::StrengthUp, 2),
         Key('8', A::StrengthUp, 3)},
        "strengthen flipper 1, 2, 3, 4 (2 and 3 are the computer's, or the second player's)"),
    Row({Key('T', A::StrengthDown, 0), Key('Y', A::StrengthDown, 1), Key('U', A::StrengthDown, 2),
         Key('I', A::StrengthDown, 3)},
        "weaken flipper 1, 2, 3, 4"),
    Row({Key('A', A::ViewNearer), Key('S', A::ViewFarther)}, "move the scene nearer, farther"),
    Row({Key('Z', A::ViewUp), Key('X', A::ViewDown)}, "move the scene up, down"),
    Row({Key('O', A::ResetView)}, "put the view back as the game starts (turn, tilt, distance, height)"),
    Row({Key('1', A::ToggleLight, 0), Key('2', A::ToggleLight, 1), Key('9', A::ToggleLight, 2),
         Key('0', A::ToggleLight, 3)},
        "switch the red, green, blue, yellow light"),
    Row({Key('L', A::AddPuck)}, "one more puck (past four: back to one, every puck placed anew)"),
    Row({Key('M', A::RemovePuck)}, "one puck fewer"),
    Row({Key('P', A::ResetPucksAndWinners)},
        "put the pucks in play back at their start, one puck in play, clear the winner lines"),
    Row({Key('R', A::ResetScores)}, "reset both scores"),
    Row({Key('D', A::StepComputerLevel)}, "computer's level: easy, normal, hard, expert, and round again"),
    Row({Key('G', A::ToggleTwoPlayers)}, "two players (the second at the left end, with Q and W) and back"),
    Row({Key('V', A::ToggleFollow)}, "camera follows the first puck"),
    Row({Key('C', A::ToggleBlend)}, "texture blend mode"),
    Row({Key('N', A::ToggleWireframe)}, "wireframe"),
    // The game keeps the flag, so a trace and a replay show it; the window follows it.
    Row({Key('F', A::ToggleFullscreen)}, "full screen and back", Acts::AlsoPaused, ShellAction::WindowMode),
    Row({Key(' ', A::TogglePause), Pad(D::Pad, P::B, A::TogglePause), Pad(D::Pad, P::Start, A::TogglePause)},
        "pause, and go on", Acts::AlsoPaused),
    Row({Key('H', A::ToggleHelp), Key(KeyF1, A::ToggleHelp), Pad(D::Pad, P::Back, A::ToggleHelp)},
        "show the rules and every control over the paused game, and hide them again", Acts::Always),
    Row({Key(Escape, A::Quit)}, "quit (over the help: close the help)", Acts::Always, ShellAction::Quit),
    // The sound is the shell's: the game does nothing with K but count it as a key press.
    Row({Key('-', A::None, -1), Key('=', A::None, 1)}, "sound quieter, louder (ten steps; 0 is silent)",
        Acts::Always, ShellAction::Volume),
    Row({Key('K', A::None)}, "sound off, and on again", Acts::Always, ShellAction::Sound),
};

bool SameKey(int key, int code) {
    // tolower is only defined for unsigned char values (and EOF); a demo can hold any
    // integer, and a code past a byte must not pass for a letter.
    const bool keyIsByte = key >= 0 && key <= 255;
    const bool codeIsByte = code >= 0 && code <= 255;
    if (keyIsByte != codeIsByte)
        return false;
    return keyIsByte ? std::tolower(key) == std::tolower(code) : key == code;
}

/// Whether an input of the table's `input` device takes an event of `event`'s: a pad's
/// event (of the controller in `slot`) is taken by the rows of either controller and by
/// those of its own.
bool SameDevice(ControlInput::Device input, ControlInput::Device event, int slot) {
    if (event != ControlInput::Device::Pad)
        return input == event;
    return input == ControlInput::Device::Pad ||
           input == (slot == 0 ? ControlInput::Device::FirstPad : ControlInput::Device::SecondPad);
}

ControlHit Find(ControlInput::Device device, int code, int slot = 0) {
    for (const Control& control : Table) {
        for (int i = 0; i < control.inputCount; ++i) {
            const ControlInput& input = control.inputs[i];
            if (!SameDevice(input.device, device, slot))
                continue;
            if (device == ControlInput::Device::Key ? SameKey(code, input.code) : code == input.code)
                return {&control, &input};
        }
    }
    return {};
}

const char* PadButtonName(int code) {
    switch (static_cast<PadButton>(code)) {
    case P::A:
        return "pad A";
    case P::B:
        return "pad B";
    case P::X:
        return "pad X";
    case P::Y:
        return "pad Y";
    case P::Back:
        return "pad Back";
    case P::Start:
        return "pad Start";
    // A shoulder button and the trigger under it, and the D-pad's arrows, act alike, and
    // the help names them once.
    case P::LeftShoulder:
    case P::LeftTrigger:
        return "pad LB/LT";
    case P::RightShoulder:
    case P::RightTrigger:
        return "pad RB/RT";
    case P::DpadUp:
    case P::DpadDown:
    case P::DpadLeft:
    case P::DpadRight:
        return "D-pad";
    case P::Connected:
        break;
    }
    return "pad";
}

const char* InputName(const ControlInput& input, char (&letter)[2]) {
    if (input.device != ControlInput::Device::Key && input.device != ControlInput::Device::Button)
        return PadButtonName(input.code);
    if (input.device == ControlInput::Device::Button)
        return input.code == 0   ? "left mouse button"
               : input.code == 2 ? "right mouse button"
                                 : "middle mouse button";
    switch (input.code) {
    case Escape:
        return "Escape";
    case ' ':
        return "Space";
    case KeyF1:
        return "F1";
    case KeyUp:
        return "Up";
    case KeyDown:
        return "Down";
    case KeyLeft:
        return "Left";
    case KeyRight:
        return "Right";
    case KeyEnter:
        return "Enter";
    default:
        letter[0] = static_cast<char>(input.code);
        letter[1] = '\0';
        return letter;
    }
}

/// An input before the `index`th of the row has `name` too: "D-pad" once for its arrows.
bool NamedBefore(const Control& control, int index, const char* name) {
    for (int i = 0; i < index; ++i) {
        char letter[2];
        if (std::strcmp(InputName(control.inputs[i], letter), name) == 0)
            return true;
    }
    return false;
}

bool IsKeyOrMouse(const ControlInput& input) {
    return input.device == ControlInput::Device::Key || input.device == ControlInput::Device::Button;
}

/// The row's input names, `separator` between two, each name once; the keyboard's and
/// the mouse's alone when `keysOnly`.
ControlNames Names(const Control& control, const char* separator, bool keysOnly) {
    ControlNames names{};
    std::size_t length = 0;
    for (int i = 0; i < control.inputCount; ++i) {
        char letter[2];
        const char* name = InputName(control.inputs[i], letter);
        if ((keysOnly && !IsKeyOrMouse(control.inputs[i])) || NamedBefore(control, i, name))
            continue;
        const int written = std::snprintf(names.text + length, sizeof names.text - length, "%s%s",
                                          length > 0 ? separator : "", name);
        if (written < 0 || static_cast<std::size_t>(written) >= sizeof names.text - length)
            break; // four of the longest names fit; a longer row would show cut short
        length += static_cast<std::size_t>(written);
    }
    return names;
}

} // namespace

bool ActsOnMatch(GameAction action) {
    switch (action) {
    case GameAction::None:
    case GameAction::Quit:
    case GameAction::ToggleLight:
    case GameAction::ViewNearer:
    case GameAction::ViewFarther:
    case GameAction::ViewUp:
    case GameAction::ViewDown:
    case GameAction::ResetView:
    case GameAction::ToggleBlend:
    case GameAction::ToggleFullscreen:
    case GameAction::ToggleFollow:
    case GameAction::ToggleWireframe:
        return false;
    case GameAction::ToggleHelp:
    case GameAction::TogglePause:
    case GameAction::Fire:
    case GameAction::FireAndTurn:
    case GameAction::FireAndTilt:
    case GameAction::StrengthUp:
    case GameAction::StrengthDown:
    case GameAction::StartPlay:
    case GameAction::AddPuck:
    case GameAction::RemovePuck:
    case GameAction::ResetPucksAndWinners:
    case GameAction::ResetScores:
    case GameAction::StepComputerLevel:
    case GameAction::ToggleTwoPlayers:
    case GameAction::SecondPlayerFire:
    case GameAction::Menu:
    case GameAction::MenuEnterOrServe:
        break;
    }
    return true;
}

const Control* ControlTable::begin() const {
    return std::begin(Table);
}

const Control* ControlTable::end() const {
    return std::end(Table);
}

ControlHit FindKeyControl(int key) {
    return Find(ControlInput::Device::Key, key);
}

ControlHit FindButtonControl(int button) {
    return Find(ControlInput::Device::Button, button);
}

ControlHit FindPadControl(int slot, int button) {
    return Find(ControlInput::Device::Pad, button, slot);
}

ControlNames ControlInputNames(const Control& control, const char* separator) {
    return Names(control, separator, false);
}

const Control* FindActionControl(GameAction action) {
    for (const Control& control : Table) {
        for (int i = 0; i < control.inputCount; ++i) {
            if (control.inputs[i].action == action && IsKeyOrMouse(control.inputs[i]))
                return &control;
        }
    }
    return nullptr;
}

ControlNames ActionInputName(GameAction action, int target) {
    ControlNames names{};
    // The menu's keys spread over several rows, one action with a target each.
    for (const Control& control : Table) {
        for (int i = 0; i < control.inputCount; ++i) {
            const ControlInput& input = control.inputs[i];
            if (input.action == action && input.target == target && IsKeyOrMouse(input)) {
                char letter[2];
                std::snprintf(names.text, sizeof names.text, "%s", InputName(input, letter));
                return names;
            }
        }
    }
    return names;
}

ControlNames ActionInputNames(GameAction action, const char* separator) {
    const Control* control = FindActionControl(action);
    return control != nullptr ? Names(*control, separator, true) : ControlNames{};
}
