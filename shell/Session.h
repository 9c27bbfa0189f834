#pragma once

#include <chrono>
#include <vector>

#include "Demo.h"
#include "DemoRecorder.h"
#include "Options.h"
#include "TraceWriter.h"

class GameWindow;

/// Drives one run of the game for the command-line options: plays a demo's events
/// at their frames, records the events the game receives, writes the trace, ends
/// the run after a number of frames with a screenshot, measures a timedemo and
/// paces the loop. Input reaches the game only through the window's event queue,
/// stamped with the frame at which it is delivered, which is what lets a recorded
/// session replay exactly.
class Session {
public:
    Session(const Options& options, GameWindow& window);

    /// Loads the demo and opens the output files. false, reported, when any of them
    /// cannot be used: the caller exits with code 2 before a window opens.
    bool Prepare();
    /// Runs the game to its end and returns the exit code.
    int Run();

    /// The timedemo's closing line, from the frame times measured so far.
    std::string TimedemoLine() const;

private:
    static void OnFrameEnd(void* context, unsigned long frame);
    static void OnDeliver(void* context, const InputEvent& event);
    void FrameEnd(unsigned long frame);
    void Deliver(const InputEvent& event);
    /// The frame after which the run ends by itself; 0 with hasEnd false for none.
    void ComputeEnd();

    const Options& m_options;
    GameWindow& m_window;
    Demo m_demo;
    std::size_t m_nextEvent = 0;
    DemoRecorder m_recorder;
    TraceWriter m_trace;
    bool m_hasEnd = false;
    unsigned long m_endFrame = 0;
    std::chrono::steady_clock::time_point m_lastFrameEnd;
    std::chrono::steady_clock::time_point m_firstFrameStart;
    std::vector<double> m_frameMilliseconds;
};
