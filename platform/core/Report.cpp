#include "Report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

/// The program's reporter: the first one made, while it lives. The X and freeglut
/// error handlers take no pointer of ours, and the readers below the shell report
/// from code with no object to be handed one, so this one pointer is how a line
/// finds the prefix, the count and the start-up list.
Reporter* s_programReporter = nullptr;

/// The length of the valid UTF-8 character at `text`, or 0 when the bytes there
/// are not one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF
/// or cut short).
std::size_t Utf8Length(const unsigned char* text, std::size_t size) {
    const unsigned char c = text[0];
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf; // the allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        low = c == 0xe0 ? 0xa0 : 0x80;
        high = c == 0xed ? 0x9f : 0xbf;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        low = c == 0xf0 ? 0x90 : 0x80;
        high = c == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (size < length || text[1] < low || text[1] > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (text[i] < 0x80 || text[i] > 0xbf) {
            return 0;
        }
    }
    return length;
}
} // namespace

Reporter::Reporter(const char* prefix) {
    std::snprintf(m_prefix, sizeof m_prefix, "%s", prefix);
    if (s_programReporter == nullptr) {
        s_programReporter = this;
    }
}

Reporter::~Reporter() {
    if (s_programReporter == this) {
        s_programReporter = nullptr;
    }
}

void Reporter::Print(const char* message) const {
    char line[sizeof m_prefix + MaxMessage + 2];
    std::snprintf(line, sizeof line, "%s%s\n", m_prefix, message);
    std::fputs(line, stderr);
    std::fflush(stderr);
}

void Reporter::Report(bool outputLost, const char* format, va_list args) {
    m_outputFailed |= outputLost;
    char message[MaxMessage];
    std::vsnprintf(message, sizeof message, format, args);
    ++m_reportedErrors;
    if (m_startup) {
        if (m_startupCount < MaxStartupProblems) {
            std::memcpy(m_startupLines[m_startupCount++], message, sizeof message);
            if (m_holding) {
                m_heldEnd = m_startupCount;
            }
        } else {
            ++m_startupOverflow;
            m_heldLost += m_holding ? 1 : 0;
        }
    }
    if (!m_holding) {
        Print(message);
    }
}

void Reporter::Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report(false, format, args);
    va_end(args);
}

void Reporter::OutputError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report(true, format, args);
    va_end(args);
}

void Reporter::Hold() {
    if (m_heldFirst == m_heldEnd) {
        m_heldFirst = m_heldEnd = m_startupCount;
    }
    m_holding = true;
    m_startup = true;
}

void Reporter::PrintHeld() {
    for (std::size_t i = m_heldFirst; i < m_heldEnd; ++i) {
        Print(m_startupLines[i]);
    }
    if (m_heldLost > 0) {
        char message[100];
        std::snprintf(message, sizeof message, "and %zu more problems while starting", m_heldLost);
        Print(message);
    }
    m_heldFirst = m_heldEnd;
    m_heldLost = 0;
}

const char* Reporter::StartupProblem(std::size_t index) const {
    return index < m_startupCount ? m_startupLines[index] : nullptr;
}

namespace {

void ReportThroughTheProgram(bool outputLost, const char* format, va_list args) {
    if (s_programReporter != nullptr) {
        s_programReporter->Report(outputLost, format, args);
        return;
    }
    char message[1024];
    std::vsnprintf(message, sizeof message, format, args);
    std::fprintf(stderr, "%s\n", message);
}

} // namespace

void ReportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ReportThroughTheProgram(false, format, args);
    va_end(args);
}

void ReportOutputError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ReportThroughTheProgram(true, format, args);
    va_end(args);
}

unsigned long ReportedErrorCount() {
    return s_programReporter != nullptr ? s_programReporter->ErrorCount() : 0;
}

bool OutputFailed() {
    return s_programReporter != nullptr && s_programReporter->OutputFailed();
}

std::size_t StartupProblemCount() {
    return s_programReporter != nullptr ? s_programReporter->StartupProblemCount() : 0;
}

const char* StartupProblem(std::size_t index) {
    return s_programReporter != nullptr ? s_programReporter->StartupProblem(index) : nullptr;
}

Quoted::Quoted(const char* text, std::size_t limit) : Quoted(text, text ? std::strlen(text) : 0, limit) {}

Quoted::Quoted(const char* text, std::size_t size, std::size_t limit) {
    if (limit > NameBytes) {
        limit = NameBytes;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t in = 0;
    std::size_t out = 0;
    while (in < size) {
        const unsigned char c = bytes[in];
        std::size_t length = 1;
        bool escape = false;
        if (c >= 0x80) {
            length = Utf8Length(bytes + in, size - in);
            // Undecodable, or one of the C1 controls U+0080 to U+009F, which some
            // terminals obey like the C0 ones.
            escape = length == 0 || (c == 0xc2 && bytes[in + 1] < 0xa0);
            if (length == 0) {
                length = 1;
            }
        } else {
            escape = c < 0x20 || c == 0x7f;
        }
        if (in + length > limit) {
            std::memcpy(m_text + out, "...", 3);
            out += 3;
            break;
        }
        if (escape) {
            for (std::size_t i = 0; i < length; ++i) {
                std::snprintf(m_text + out, 5, "\\x%02x", bytes[in + i]);
                out += 4;
            }
        } else if (c == '\\') {
            m_text[out++] = '\\';
            m_text[out++] = '\\';
        } else {
            std::memcpy(m_text + out, bytes + in, length);
            out += length;
        }
        in += length;
    }
    m_text[out] = '\0';
}
