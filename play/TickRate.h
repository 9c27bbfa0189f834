#pragma once

/// The pace every motion of the game was tuned for: a live game keeps it unless told
/// otherwise, and a sound file's samples keep time with it whatever the pace.
constexpr int NominalTicksPerSecond = 60;
