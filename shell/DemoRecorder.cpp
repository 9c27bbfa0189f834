/*
 * Turns input events into lines of text, one per event after a two-line header, and hands each to
 * the system at once.
 */
#include "DemoRecorder.h"

#include <cerrno>
#include <cstring>

#include "Demo.h"
#include "Report.h"

DemoRecorder::~DemoRecorder() {
    if (m_file)
        std::fclose(m_file);
}

bool DemoRecorder::Open(const std::string& fileName) {
    m_fileName = fileName;
    // Mode "w" empties an existing file of this name.
    m_file = std::fopen(fileName.c_str(), "w");
    if (!m_file) {
        ReportError("%s: cannot create demo file: %s", fileName.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(m_file, "%s\n# recorded by rinkvane %s\n", Demo::Header, RINKVANE_VERSION);
    std::fflush(m_file);
    return true;
}

void DemoRecorder::Write(unsigned long frame, const InputEvent& event) {
    // With no file open, events are dropped without a report.
    if (!m_file)
        return;
    // fprintf into the stream's own buffer: recording allocates nothing per event.
    const bool ok = std::fprintf(m_file, "%lu %s %d %d\n", frame, Demo::KindName(event.kind), event.a, event.b) > 0 &&
                    std::fflush(m_file) == 0;
    // Only the first failure is reported, or a full disk would bring a message per event; later
    // events are still tried.
    if (!ok && !m_failed) {
        m_failed = true;
        ReportError("%s: cannot write demo file: %s", m_fileName.c_str(), std::strerror(errno));
    }
}
