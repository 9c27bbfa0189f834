#pragma once

/// The one way the program tells the player something went wrong: one line on
/// stderr, "rinkvane: " and the message. Tests may divert it.
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Lines reported so far (tests count them).
unsigned long ReportedErrorCount();
