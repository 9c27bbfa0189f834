#pragma once

/// One input event exactly as the window's callbacks receive it.
/// Key: a = key code, b = 1 for down, 0 for up.
/// Button: a = button (0 left, 1 middle, 2 right), b = 1 for press, 0 for release.
/// Move: a = x from the left edge, b = y from the bottom edge.
/// Focus: a = 1 the window took the keyboard focus, 0 it lost it or was hidden; b = 0.
/// Menu: not the window's but the application's own, for a click it has found on an
/// item of a menu it draws, or a demo's menu line: a = what is done, b = the item.
/// Pad: a = the controller's slot (0 to PadSlots - 1), b = the PadButton, c = 1 for
/// down, 0 for up; for PadButton::Connected, 1 plugged in, 0 pulled out.
struct InputEvent {
    enum class Kind : unsigned char { Key, Button, Move, Focus, Menu, Pad };
    Kind kind = Kind::Key;
    int a = 0;
    int b = 0;
    int c = 0;
};

/// Game controllers are taken into this many slots; one plugged in takes the lowest
/// free one and keeps it until it is pulled out, and more are ignored.
constexpr int PadSlots = 2;

/// A controller's buttons by their place on a common pad (A at the bottom of the four
/// face buttons), whatever its maker prints on them; the triggers count as buttons,
/// pressed past a threshold. Connected is the controller itself, plugged in or out.
enum class PadButton : unsigned char {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Connected,
};
constexpr int PadButtonCount = static_cast<int>(PadButton::Connected) + 1;
/// Each button's word, in PadButton's order: a demo's and a driver's name for it.
constexpr const char* PadButtonWords[PadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "start",
    "leftshoulder",
    "rightshoulder",
    "lefttrigger",
    "righttrigger",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "connected",
};

/// Key codes outside the characters: special keys (arrows, function keys) arrive as
/// this plus the window system's own number for them, so none can pass for a letter.
constexpr int SpecialKeyBase = 256;
/// The F1 key.
constexpr int KeyF1 = SpecialKeyBase + 1;
/// The arrow keys.
constexpr int KeyLeft = SpecialKeyBase + 100;
constexpr int KeyUp = SpecialKeyBase + 101;
constexpr int KeyRight = SpecialKeyBase + 102;
constexpr int KeyDown = SpecialKeyBase + 103;
/// Return, and the keypad's Enter, arrive as the carriage return character.
constexpr int KeyEnter = '\r';
