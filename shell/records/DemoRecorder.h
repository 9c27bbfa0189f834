#pragma once

#include <string>

#include "Demo.h"
#include "InputEvent.h"
#include "LineWriter.h"

/// Writes every input event the game receives as a demo, a whole line at a time,
/// so the file is complete even when the game ends by Escape or dies.
class DemoRecorder {
public:
    /// Creates the file and writes the header with the choices the game starts
    /// with; false (reported) if it cannot. A FIFO waits `waitSeconds` for its reader.
    bool Open(const std::string& fileName, const DemoChoices& choices, int waitSeconds);
    void Write(unsigned long frame, const InputEvent& event);

private:
    LineWriter m_file;
};
