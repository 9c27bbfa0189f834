#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "InputEvent.h"

/// The input of a driven run: a program's lines on a descriptor, read a tick at a
/// time. Each tick's events are demo event lines carrying the number of ticks
/// completed, then the line `go`; blank and comment lines are passed over as in a demo.
/// Reads block, so the game waits for its driver; no line longer than a demo's may
/// come, and no more events for one tick than the window's queue holds, so a driver
/// gone wrong meets a message, not a game that grows without bound.
class DriveInput {
public:
    /// The line that ends a tick's events and runs the tick.
    static constexpr const char* GoLine = "go";
    /// Events one tick may take, as many as the window's input queue holds.
    static constexpr std::size_t MaxEventsPerTick = 4096;

    enum class Outcome {
        /// The tick's events are read, and `go` came.
        Go,
        /// The input ended where a line ended: the run ends.
        End,
        /// A line that is not the next one for this tick, a line cut off by the end of
        /// the input, or a read that failed: the message names the line.
        Refused,
    };

    /// Reads from `descriptor`, called `name` in messages; it stays the caller's.
    DriveInput(int descriptor, const char* name);

    /// Reads the events for the tick after `ticks` completed ones into `events` (emptied
    /// first), up to and with `go`. On Refused, `error` is "<name>:<line>: <what>".
    Outcome ReadTick(unsigned long ticks, std::vector<InputEvent>& events, std::string& error);

private:
    enum class LineRead { Line, End, Failed };
    /// The next line without its line end (and a '\r' before it) into `line`.
    LineRead ReadLine(std::string& line, std::string& what);
    /// Whatever the descriptor has: false at its end, or with `what` when it fails.
    bool Fill(std::string& what);

    int m_descriptor;
    const char* m_name;
    /// Lines read so far; the one being read is the next.
    unsigned long m_lineNumber = 0;
    /// Bytes read and not yet taken as lines, [m_start, m_end) of m_buffer, which
    /// holds a longest line with its line end.
    std::vector<char> m_buffer;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
};
