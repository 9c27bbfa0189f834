#pragma once

#include <cstdio>
#include <string>

#include "InputEvent.h"

/// Writes every input event the game receives as a demo. Each line is flushed as it
/// is written, so the file is complete even when the game ends by Escape or dies.
class DemoRecorder {
public:
    DemoRecorder() = default;
    ~DemoRecorder();
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    /// Creates the file and writes the header; false (reported) if it cannot.
    bool Open(const std::string& fileName);
    void Write(unsigned long frame, const InputEvent& event);
    bool IsOpen() const { return m_file != nullptr; }

private:
    std::FILE* m_file = nullptr;
    std::string m_fileName;
    bool m_failed = false;
};
