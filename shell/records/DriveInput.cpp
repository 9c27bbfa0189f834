/*
 * Feeds a driven run one tick at a time from a blocking descriptor. ReadTick takes lines from
 * ReadLine until `go`, the end of the input or a refusal; ReadLine cuts them out of a buffer that
 * Fill tops up. Bytes after a line stay in the buffer for the next call, so a driver may send
 * several ticks at once.
 */
#include "DriveInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "Demo.h"

namespace {
/// A line end, and the '\r' a line of a driver on another system may carry before it.
constexpr std::size_t LineEndBytes = 2;
} // namespace

DriveInput::DriveInput(int descriptor, const char* name)
    : m_descriptor(descriptor), m_name(name), m_buffer(Demo::MaxLineLength + LineEndBytes) {}

DriveInput::Outcome DriveInput::ReadTick(unsigned long ticks, std::vector<InputEvent>& events,
                                         std::string& error) {
    events.clear();
    std::string line, what;
    // The number is that of the line ReadLine last began, so blank and comment lines count too.
    auto refuse = [&](const std::string& why) {
        error = std::string(m_name) + ":" + std::to_string(m_lineNumber) + ": " + why;
        return Outcome::Refused;
    };
    while (true) {
        switch (ReadLine(line, what)) {
        case LineRead::End:
            return Outcome::End;
        case LineRead::Failed:
            return refuse(what);
        case LineRead::Line:
            break;
        }
        if (line == GoLine)
            return Outcome::Go;
        if (Demo::IsBlankOrComment(line))
            continue;
        DemoEvent event;
        if (!Demo::ParseEvent(line, event, what))
            return refuse(what + ", or '" + GoLine + "'");
        // With 3 ticks complete only events of frame 3 pass; 2 or 4 is refused, so the driver
        // cannot drift from the game unnoticed.
        if (event.frame != ticks)
            return refuse("an event for tick " + std::to_string(event.frame) + ", but " +
                          std::to_string(ticks) + (ticks == 1 ? " tick is" : " ticks are") +
                          " complete: each event carries the number of ticks completed before it");
        // Tested before adding: the 4096th event is taken, the 4097th refused.
        if (events.size() == MaxEventsPerTick)
            return refuse("more than " + std::to_string(MaxEventsPerTick) + " events for one tick");
        events.push_back(event.event);
    }
}

DriveInput::LineRead DriveInput::ReadLine(std::string& line, std::string& what) {
    ++m_lineNumber;
    // Bytes before `scanned` hold no line end, so a line arriving in pieces is not searched again
    // from its start.
    std::size_t scanned = m_start;
    while (true) {
        const auto begin = m_buffer.begin();
        const auto end = std::find(begin + static_cast<std::ptrdiff_t>(scanned),
                                   begin + static_cast<std::ptrdiff_t>(m_end), '\n');
        if (end != begin + static_cast<std::ptrdiff_t>(m_end)) {
            line.assign(begin + static_cast<std::ptrdiff_t>(m_start), end);
            m_start = static_cast<std::size_t>(end - begin) + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Still needed despite the buffer's limit: 4097 characters and a bare '\n' just fit
            // its 4098 bytes.
            if (line.size() > Demo::MaxLineLength)
                break;
            return LineRead::Line;
        }
        scanned = m_end;
        // A full buffer without a line end cannot become a valid line. Stopping here also keeps
        // Fill from asking for zero bytes, whose result of 0 would pass for the end of the input.
        if (m_end - m_start == m_buffer.size())
            break;
        if (m_start > 0) {
            // The part of a line read so far moves to the front, to make room for its rest.
            std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
            m_end -= m_start;
            scanned -= m_start;
            m_start = 0;
        }
        if (!Fill(what)) {
            // An empty `what` is how Fill tells the end of the input from a failure.
            if (!what.empty())
                return LineRead::Failed;
            if (m_end == m_start)
                return LineRead::End;
            // A driver that died mid-write: half an event is no event.
            what = "the input ends inside this line, before its line end";
            return LineRead::Failed;
        }
    }
    what = "line too long, more than " + std::to_string(Demo::MaxLineLength) + " characters";
    return LineRead::Failed;
}

bool DriveInput::Fill(std::string& what) {
    while (true) {
        const ssize_t got = ::read(m_descriptor, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got > 0) {
            m_end += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A descriptor left non-blocking by whoever started us: wait as a blocking one would.
            pollfd ready = {m_descriptor, POLLIN, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        what = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
}
