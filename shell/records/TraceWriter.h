#pragma once

#include <string>

#include "LineWriter.h"

class Game;

/// Writes one JSON object a line with the game's state after every tick: the fields
/// of WalkGameState, the tick's number and the frame rate. Numbers are written so
/// that they read back to the exact stored value (a float is written as the double it
/// widens to).
class TraceWriter {
public:
    /// The keys of what the shell adds: the tick's number, and the rate of the frames
    /// drawn, which no two runs measure alike.
    static constexpr const char* FrameKey = "frame";
    static constexpr const char* FpsKey = "fps";

    /// Empties and writes into `descriptor`, the trace's output (OpenOutput), which it
    /// takes; `fileName` names it in messages.
    void Open(int descriptor, const std::string& fileName, int waitSeconds);
    /// Writes into standard output instead, a line at a time with one write each, so
    /// a reader at the other end of a pipe has each line as soon as its tick is done.
    void OpenStandardOutput(int waitSeconds);
    /// `fps` is the rate of the frames drawn, which is the shell's, not the game's.
    void Write(unsigned long tick, const Game& game, float fps);
    /// The state as one line of JSON, without the line end.
    static std::string Line(unsigned long tick, const Game& game, float fps);

private:
    LineWriter m_file;
};
