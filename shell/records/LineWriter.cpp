#include "LineWriter.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileAccess.h"
#include "Report.h"

LineWriter::~LineWriter() {
    Close();
}

void LineWriter::Open(int descriptor, const std::string& fileName, const char* what, int waitSeconds) {
    m_fileName = fileName;
    m_what = what;
    m_waitSeconds = waitSeconds;
    Start(descriptor);
    // Emptied only now that the file is known to be this output's alone.
    if (const int error = EmptyOutput(descriptor))
        Fail(error, "empty");
}

bool LineWriter::Adopt(int descriptor, const std::string& name, const char* what, int waitSeconds) {
    m_fileName = name;
    m_what = what;
    m_waitSeconds = waitSeconds;
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        Fail(errno, "write");
        return false;
    }
    Start(copy);
    return true;
}

void LineWriter::Start(int descriptor) {
    m_descriptor = descriptor;
    m_failed = false;
    struct stat info;
    m_regular = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    if (m_regular) {
        // Appended lines go to the end, whatever the offset says.
        const bool append = (::fcntl(descriptor, F_GETFL) & O_APPEND) != 0;
        m_wholeEnd = append ? info.st_size : ::lseek(descriptor, 0, SEEK_CUR);
        m_regular = m_wholeEnd >= 0;
    }
}

void LineWriter::Write(const char* format, ...) {
    if (m_descriptor < 0 || m_failed)
        return;
    if (m_line.empty())
        m_line.resize(256);
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(m_line.data(), m_line.size(), format, args);
    if (length >= 0 && static_cast<std::size_t>(length) >= m_line.size()) {
        m_line.resize(static_cast<std::size_t>(length) + 1);
        length = std::vsnprintf(m_line.data(), m_line.size(), format, again);
    }
    va_end(again);
    va_end(args);
    if (length < 0) {
        Fail(errno, "write");
        return;
    }
    // One write for the whole text; a short one is followed by another for the rest,
    // which either finishes the line or says why the file takes no more.
    const std::size_t size = static_cast<std::size_t>(length);
    if (const int error = WriteFully(m_descriptor, m_line.data(), size, m_waitSeconds)) {
        Fail(error, "write");
        return;
    }
    m_wholeEnd += static_cast<off_t>(size);
}

void LineWriter::Fail(int error, const char* doing) {
    if (m_failed)
        return;
    m_failed = true;
    // A line written in part would end the file with half a line: a reader takes
    // a whole file of whole lines.
    if (m_regular && m_descriptor >= 0 && ::ftruncate(m_descriptor, m_wholeEnd) != 0) {
        // The part stays; the message below still says why the file ends early.
    }
    ReportOutputError("%s: cannot %s %s: %s", Quoted(m_fileName, Quoted::NameBytes).c_str(), doing, m_what,
                      FileErrorText(error, m_waitSeconds).c_str());
}

bool LineWriter::Close() {
    if (m_descriptor < 0)
        return !m_failed;
    // Some file systems (NFS among them) tell of a failed write only at the close.
    // Linux frees the descriptor even when close fails, so it is never tried twice.
    if (::close(m_descriptor) != 0 && errno != EINTR) {
        const int error = errno;
        m_regular = false;
        m_descriptor = -1;
        Fail(error, "finish writing");
    }
    m_descriptor = -1;
    return !m_failed;
}

bool LineWriter::AdoptStandardOutput(const char* what, int waitSeconds) {
    // Whatever the stream holds goes first, in its place.
    std::fflush(stdout);
    // Say where standard output went, so the message names the file.
    std::string name = "standard output";
    char target[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/fd/1", target, sizeof target - 1);
    if (length > 0) {
        target[length] = '\0';
        name += std::string(" (") + target + ")";
    }
    return Adopt(STDOUT_FILENO, name, what, waitSeconds);
}

void WriteStandardOutputLine(const std::string& line, const char* what, int waitSeconds) {
    LineWriter out;
    if (out.AdoptStandardOutput(what, waitSeconds)) {
        out.Write("%s\n", line.c_str());
        out.Close();
    }
}
