/*
 * Runs the game with this object hooked into the main loop. Prepare must succeed before Run: it
 * loads the demo, opens the outputs and settles the end frame that the frame hook then tests.
 * After each frame that hook traces, times, stops the run or posts the demo's next events to the
 * window, while the delivery hook passes events to the recorder.
 */
#include "Session.h"

#include <algorithm>
#include <cstdio>

#include "GameWindow.h"
#include "LineWriter.h"
#include "Main.h"
#include "Report.h"

namespace {
/// Frame times kept for a timedemo without a known length; more are dropped.
constexpr std::size_t DefaultTimedFrames = 1u << 20;
} // namespace

Session::Session(const Options& options, GameWindow& window) : m_options(options), m_window(window) {}

bool Session::Prepare() {
    if (!m_options.playFile.empty()) {
        std::string error;
        if (!m_demo.Load(m_options.playFile, error)) {
            ReportError("%s", error.c_str());
            return false;
        }
    }
    if (!m_options.recordFile.empty() && !m_recorder.Open(m_options.recordFile))
        return false;
    if (!m_options.traceFile.empty() && !m_trace.Open(m_options.traceFile))
        return false;
    // Comes after the demo is loaded, because a timedemo without a frame limit takes its end from
    // the demo's last frame.
    ComputeEnd();
    // FrameEnd stops storing times when this capacity is full, so no reallocation disturbs a
    // measurement. An end at frame 500 reserves room for at least 500 times.
    if (m_options.timedemo)
        m_frameMilliseconds.reserve(m_hasEnd ? std::min<std::size_t>(m_endFrame, DefaultTimedFrames)
                                             : DefaultTimedFrames);
    return true;
}

void Session::ComputeEnd() {
    // An explicit limit wins over the timedemo's own end. Without one, a last event at frame 299
    // ends the run at 300.
    if (m_options.hasFrameLimit) {
        m_hasEnd = true;
        m_endFrame = m_options.frameLimit;
    } else if (m_options.timedemo) {
        // One frame after the last event, so the last events show before the end.
        m_hasEnd = true;
        m_endFrame = m_demo.LastFrame() + 1;
    }
}

int Session::Run() {
    LoopHooks hooks;
    // The hooks are static functions, so the session travels as their context and is cast back
    // there.
    hooks.context = this;
    hooks.frameEnd = &Session::OnFrameEnd;
    hooks.deliver = &Session::OnDeliver;
    Main::SetHooks(hooks);
    Main::SetLiveInput(m_options.playFile.empty());
    Main::SetFrameRateLimit(m_options.framesPerSecond);
    const int code = Main::Execute();
    if (m_options.timedemo)
        WriteStandardOutputLine(TimedemoLine(), "timedemo line");
    return code;
}

void Session::OnFrameEnd(void* context, unsigned long frame) {
    static_cast<Session*>(context)->FrameEnd(frame);
}

void Session::OnDeliver(void* context, const InputEvent& event) {
    static_cast<Session*>(context)->Deliver(event);
}

void Session::FrameEnd(unsigned long frame) {
    const auto now = std::chrono::steady_clock::now();
    // Frame 0 only sets the starting time: there is no earlier frame end to measure from, and no
    // trace line is written for it.
    if (frame == 0) {
        EndStartupReports();
        m_firstFrameStart = now;
    } else {
        m_trace.Write(frame, m_window);
        if (m_options.timedemo && m_frameMilliseconds.size() < m_frameMilliseconds.capacity())
            m_frameMilliseconds.push_back(
                std::chrono::duration<double, std::milli>(now - m_lastFrameEnd).count());
    }
    m_lastFrameEnd = now;

    // Returns before any events are posted, so a demo's events at the end frame or later are not
    // played.
    if (m_hasEnd && frame >= m_endFrame) {
        Main::Quit(0);
        return;
    }
    // The screenshot is read from the back buffer just before the last frame's swap.
    if (m_options.hasFrameLimit && !m_options.screenshotFile.empty() && frame + 1 == m_endFrame)
        m_window.CaptureNextSwap(m_options.screenshotFile.c_str());

    const std::vector<DemoEvent>& events = m_demo.Events();
    // Posts every event due by now, several for one frame if need be. The index only moves
    // forward, so the events must be in frame order.
    while (m_nextEvent < events.size() && events[m_nextEvent].frame <= frame)
        m_window.PostInput(events[m_nextEvent++].event);
}

void Session::Deliver(const InputEvent& event) {
    m_recorder.Write(Main::FramesCompleted(), event);
}

std::string Session::TimedemoLine() const {
    // Sorts a copy, since the measured times stay in frame order. For an even count the median is
    // the upper middle one: of 10, 12, 14 and 20 ms it is 14.
    std::vector<double> sorted(m_frameMilliseconds);
    std::sort(sorted.begin(), sorted.end());
    const std::size_t frames = sorted.size();
    double seconds = 0.0;
    for (double ms : sorted)
        seconds += ms / 1000.0;
    // With no frames measured, this and the three figures below are 0 instead of a division by
    // zero or a read from an empty vector.
    const double fps = seconds > 0.0 ? frames / seconds : 0.0;
    const double minimum = frames ? sorted.front() : 0.0;
    const double median = frames ? sorted[frames / 2] : 0.0;
    const double maximum = frames ? sorted.back() : 0.0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "timedemo: %zu frames in %.3f s = %.1f fps (frame ms min %.3f median %.3f max %.3f)",
                  frames, seconds, fps, minimum, median, maximum);
    return line;
}
