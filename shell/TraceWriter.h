#pragma once

#include <string>

#include "LineWriter.h"

class GameWindow;

/// Appends one JSON object a line with the game's state after every frame. Numbers
/// are written so that they read back to the exact stored value (a float is written
/// as the double it widens to).
class TraceWriter {
public:
    /// Opens the file for appending; false (reported) if it cannot.
    bool Open(const std::string& fileName);
    void Write(unsigned long frame, GameWindow& window);
    /// The state as one line of JSON, without the line end.
    static std::string Line(unsigned long frame, GameWindow& window);

private:
    LineWriter m_file;
};
