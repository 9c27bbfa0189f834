#pragma once

#include <string>

#include "Demo.h"
#include "InputEvent.h"
#include "LineWriter.h"

/// Writes every input event the game receives as a demo, a whole line at a time,
/// so the file is complete even when the game ends by Escape or dies.
class DemoRecorder {
public:
    /// Empties `descriptor`, the recording's output (OpenOutput), which it takes, and
    /// writes the header with the choices the game starts with; `fileName`
    /// names it in messages.
    void Open(int descriptor, const std::string& fileName, const DemoChoices& choices, int waitSeconds);
    /// `side`: the end whose match input `event` is, in a match between two machines;
    /// -1 for this machine's own input.
    void Write(unsigned long frame, const InputEvent& event, int side = -1);

private:
    LineWriter m_file;
};
