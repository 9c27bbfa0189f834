#pragma once

#include <cstdio>
#include <cstdlib>

/// Every bad input makes the readers print a line through ReportError, and printing
/// would take most of the fuzzer's time. The line goes to the C library's stderr
/// stream, which glibc lets a program point elsewhere; libFuzzer took its own copy
/// of the stream before this runs, and the sanitizers write to descriptor 2
/// directly, so their reports and the fuzzer's figures still show.
inline void SilenceReports() {
    FILE* null = std::fopen("/dev/null", "w");
    if (null == nullptr) {
        std::perror("/dev/null");
        std::abort();
    }
    stderr = null;
}

/// A broken invariant: say which on descriptor 2, whatever stderr points at, and
/// abort so libFuzzer keeps the input.
[[noreturn]] inline void FuzzFail(const char* file, int line, const char* condition) {
    dprintf(2, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            FuzzFail(__FILE__, __LINE__, #condition);                                                        \
        }                                                                                                    \
    } while (0)
