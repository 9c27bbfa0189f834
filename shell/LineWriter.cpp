/*
 * Open keeps both names before it tries the file, since its own error message and Write's use
 * them. Until Open succeeds, Write returns without doing anything.
 */
#include "LineWriter.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "Report.h"

LineWriter::~LineWriter() {
    if (m_file)
        std::fclose(m_file);
}

bool LineWriter::Open(const std::string& fileName, const char* mode, const char* what) {
    m_fileName = fileName;
    // Only the pointer is kept, so the text must outlive this object, as a string literal does.
    m_what = what;
    m_file = std::fopen(fileName.c_str(), mode);
    if (!m_file) {
        ReportError("%s: cannot open %s for writing: %s", fileName.c_str(), what, std::strerror(errno));
        return false;
    }
    return true;
}

void LineWriter::Write(const char* format, ...) {
    if (!m_file)
        return;
    va_list args;
    va_start(args, format);
    // Into the stream's own buffer: writing allocates nothing.
    const bool ok = std::vfprintf(m_file, format, args) >= 0 && std::fflush(m_file) == 0;
    va_end(args);
    // The flag silences repeated messages only; later lines are still attempted.
    if (!ok && !m_failed) {
        m_failed = true;
        ReportError("%s: cannot write %s: %s", m_fileName.c_str(), m_what, std::strerror(errno));
    }
}
