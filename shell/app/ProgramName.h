#pragma once

/// What the program calls itself: in every message it prints, in the version line
/// and to the window system. The window's title is the game's, "Rinkvane".
constexpr const char* ProgramName = "rinkvane";
