#pragma once

#include <cstddef>
#include <string>

/// What every line starts with: the program's name and ": ", set by the program
/// before anything is reported (held lines take it when they are printed).
void SetReportPrefix(const char* prefix);

/// The one way the program tells the player something went wrong: one line on
/// stderr, the prefix and the message. Tests may divert it.
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Lines reported so far (tests count them).
unsigned long ReportedErrorCount();

/// Reports, as ReportError does, that something the player asked to have written
/// (a trace, a recording, a screenshot, a line on stdout) was not written whole, and
/// remembers it: a run that lost output must not end as if it had not.
void ReportOutputError(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Whether ReportOutputError was called.
bool OutputFailed();

// Start-up problems. A program may read its data files before it has checked all it
// was given (the files its options name); what goes wrong with the data must not be
// printed in front of a refusal of those, only when the program really starts. Every
// line from HoldReports until EndStartupReports is also kept as a list, for showing
// in the program.

/// From now on lines are stored instead of printed, and the start-up begins.
void HoldReports();
/// From now on lines are printed again; those stored so far wait for PrintHeldReports.
void StopHoldingReports();
/// Prints the stored lines, in the order they were reported, once.
void PrintHeldReports();
/// The start-up is over: later lines are not start-up problems.
void EndStartupReports();
/// The start-up problems, without the prefix. At most
/// MaxStartupProblems are kept; the count goes on past it.
constexpr std::size_t MaxStartupProblems = 32;
std::size_t StartupProblemCount();
/// nullptr past the last kept line.
const char* StartupProblem(std::size_t index);

/// Outside text (a token from a data file, an option, a file name) made safe to put
/// into a message: control bytes and bytes that are not valid UTF-8 are shown as
/// "\x8e", a backslash as "\\"; valid UTF-8 stays as it is. Text longer than `limit`
/// bytes is cut at a character and "..." follows. Allocates nothing; the text lives as
/// long as the object, so `Quoted(token).c_str()` may be passed straight to a format.
class Quoted {
public:
    /// For a token: enough to recognise it.
    static constexpr std::size_t TokenBytes = 40;
    /// For a file name: long paths are still named whole.
    static constexpr std::size_t NameBytes = 256;

    Quoted(const char* text, std::size_t size, std::size_t limit);
    explicit Quoted(const char* text, std::size_t limit = TokenBytes);
    explicit Quoted(const std::string& text, std::size_t limit = TokenBytes)
        : Quoted(text.data(), text.size(), limit) {}

    const char* c_str() const { return m_text; }

private:
    // Every byte may become four; then "..." and the end.
    char m_text[NameBytes * 4 + 4];
};
