#pragma once

/// How a run of the program ends, for scripts: the codes main returns, and the ones
/// the window system layer ends the process with itself.
namespace ExitCode {
/// The run ended as asked (its own end, a quit or the window closed), with every
/// output whole.
constexpr int Ok = 0;
/// No window: the X display could not be opened, or the window system failed and
/// could not go on (the display was lost).
constexpr int NoDisplay = 1;
/// The command line or a file it names was refused before a window opened.
constexpr int Refused = 2;
/// The run ended normally, but something it was asked to write could not be written
/// whole; the message said which.
constexpr int OutputLost = 3;
/// A match between two machines ended before its end: the join was refused, the two
/// machines' matches differed, or a run with no window lost the other machine.
constexpr int NetworkLost = 4;
} // namespace ExitCode
