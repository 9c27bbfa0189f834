#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "FileAccess.h"

/// A text file written whole lines at a time, each with one write, so the file is
/// complete whenever the program ends, by Escape or by a crash. Every write and the
/// close are checked: the first failure is reported once (naming the file and the
/// system's reason) as lost output, and nothing more is written. A file cut short by a
/// full disk or a file-size limit still ends at a whole line: a line written in part
/// is cut off again.
class LineWriter {
public:
    LineWriter() = default;
    /// Closes the file (checked, as Close).
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    /// Empties `descriptor`, an output opened for it (OpenOutput), and writes into it;
    /// it takes the descriptor and closes it. `fileName` and `what`, the file's kind ("demo file"), name it
    /// in messages. A reader of a FIFO that takes nothing may hold a write `waitSeconds`.
    void Open(int descriptor, const std::string& fileName, const char* what, int waitSeconds);
    /// Writes through a copy of an open descriptor (standard output), called `name`
    /// in messages. false, reported as lost output, when the descriptor is not open.
    bool Adopt(int descriptor, const std::string& name, const char* what, int waitSeconds);
    /// Adopt for standard output, named in messages by where it goes, after what the C
    /// stream holds.
    bool AdoptStandardOutput(const char* what, int waitSeconds);
    /// printf-formatted whole lines: the caller gives the line ends.
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Closes the file; false (reported once) if it or any write failed.
    bool Close();
    bool IsOpen() const { return m_descriptor >= 0; }

private:
    void Start(int descriptor);
    void Fail(int error, const char* doing);

    int m_descriptor = -1;
    /// Only a regular file can be cut back to its last whole line.
    bool m_regular = false;
    /// Where the last whole line written ends.
    off_t m_wholeEnd = 0;
    std::string m_fileName;
    const char* m_what = "";
    int m_waitSeconds = DefaultOutputWaitSeconds;
    bool m_failed = false;
    /// The line being written; it grows to the longest line once, then stays.
    std::vector<char> m_line;
};

/// Writes `line` and a line end to standard output as a LineWriter writes a line,
/// and checks it to the end. `what` names it in messages ("timedemo line").
void WriteStandardOutputLine(const std::string& line, const char* what, int waitSeconds);
