#include "Report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
unsigned long s_reportedErrors = 0;
}

void ReportError(const char* format, ...) {
    // One fputs per line, so lines from a dying program are never interleaved.
    char line[1024] = "rinkvane: ";
    const int prefix = 10;
    va_list args;
    va_start(args, format);
    vsnprintf(line + prefix, sizeof line - prefix - 1, format, args);
    va_end(args);
    const size_t length = strlen(line);
    line[length] = '\n';
    line[length + 1] = '\0';
    fputs(line, stderr);
    fflush(stderr);
    ++s_reportedErrors;
}

unsigned long ReportedErrorCount() {
    return s_reportedErrors;
}
