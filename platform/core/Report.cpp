#include "Report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
/// The program's name and ": ", as the program sets it; nothing until then.
char s_prefix[64] = "";
/// A message's longest text; longer ones are cut.
constexpr std::size_t MaxMessage = 1024;

unsigned long s_reportedErrors = 0;
bool s_outputFailed = false;

// Fixed storage: reporting allocates nothing, whenever it happens.
bool s_holding = false;
bool s_startup = false;
char s_startupLines[MaxStartupProblems][MaxMessage];
std::size_t s_startupCount = 0;
/// The list's lines from s_heldFirst to s_heldEnd wait to be printed.
std::size_t s_heldFirst = 0;
std::size_t s_heldEnd = 0;
/// Start-up lines past the list's capacity.
std::size_t s_startupOverflow = 0;
/// Of those, the ones that were held: they are never printed.
std::size_t s_heldLost = 0;

/// One fputs per line, so lines from a dying program are never interleaved.
void Print(const char* message) {
    char line[sizeof s_prefix + MaxMessage + 2];
    std::snprintf(line, sizeof line, "%s%s\n", s_prefix, message);
    std::fputs(line, stderr);
    std::fflush(stderr);
}

void Report(const char* format, va_list args) {
    char message[MaxMessage];
    std::vsnprintf(message, sizeof message, format, args);
    ++s_reportedErrors;
    if (s_startup) {
        if (s_startupCount < MaxStartupProblems) {
            std::memcpy(s_startupLines[s_startupCount++], message, sizeof message);
            if (s_holding) {
                s_heldEnd = s_startupCount;
            }
        } else {
            ++s_startupOverflow;
            s_heldLost += s_holding ? 1 : 0;
        }
    }
    if (!s_holding) {
        Print(message);
    }
}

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

void SetReportPrefix(const char* prefix) {
    std::snprintf(s_prefix, sizeof s_prefix, "%s", prefix);
}

void ReportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report(format, args);
    va_end(args);
}

unsigned long ReportedErrorCount() {
    return s_reportedErrors;
}

void ReportOutputError(const char* format, ...) {
    s_outputFailed = true;
    va_list args;
    va_start(args, format);
    Report(format, args);
    va_end(args);
}

bool OutputFailed() {
    return s_outputFailed;
}

void HoldReports() {
    if (s_heldFirst == s_heldEnd) {
        s_heldFirst = s_heldEnd = s_startupCount;
    }
    s_holding = true;
    s_startup = true;
}

void StopHoldingReports() {
    s_holding = false;
}

void PrintHeldReports() {
    for (std::size_t i = s_heldFirst; i < s_heldEnd; ++i) {
        Print(s_startupLines[i]);
    }
    if (s_heldLost > 0) {
        char message[100];
        std::snprintf(message, sizeof message, "and %zu more problems while starting", s_heldLost);
        Print(message);
    }
    s_heldFirst = s_heldEnd;
    s_heldLost = 0;
}

void EndStartupReports() {
    s_startup = false;
}

std::size_t StartupProblemCount() {
    return s_startupCount + s_startupOverflow;
}

const char* StartupProblem(std::size_t index) {
    return index < s_startupCount ? s_startupLines[index] : nullptr;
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
