#pragma once

/// What the shell carries out for a row of the controls, beside the game's part. The
/// first is Nothing, not None: X's headers make that a macro, and this header reaches
/// sources that include them.
enum class ShellAction : unsigned char {
    Nothing,
    Sound,      ///< sound off and on
    WindowMode, ///< the window follows the game's full-screen flag
    Quit,       ///< the run ends once the game has asked for it
    Volume,     ///< the sound one step quieter or louder: the input's target, -1 or +1, or VolumeRound
};

/// The volume's target for one step louder, and from the loudest back to silent: the
/// start menu's Enter and click, which have one way to go.
constexpr int VolumeRound = 0;

/// The sound's volume goes in whole steps from 0, silent, to this, the loudest: the
/// steps Volume moves through, and what a demo and the settings keep.
constexpr int LoudestVolume = 10;

/// What the shell must do for an input the game took: the shell's part of the row that
/// acted (Nothing when none did), with the input's target (the volume's step).
struct ShellRequest {
    ShellAction action = ShellAction::Nothing;
    int target = 0;
};
