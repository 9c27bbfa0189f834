#pragma once

#include <cstdio>
#include <string>

/// A text file written a line at a time, each line flushed at once so the file is
/// complete whenever the program ends, by Escape or by a crash. The first failure to
/// write is reported; later ones are not repeated.
class LineWriter {
public:
    LineWriter() = default;
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    /// `mode` is "w" or "a"; `what` names the file's kind in messages ("demo file").
    bool Open(const std::string& fileName, const char* mode, const char* what);
    /// printf-formatted; the caller gives the line end.
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool IsOpen() const { return m_file != nullptr; }

private:
    std::FILE* m_file = nullptr;
    std::string m_fileName;
    const char* m_what = "";
    bool m_failed = false;
};
