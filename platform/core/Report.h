#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

/// The start-up list keeps at most this many lines; the count goes on past it.
constexpr std::size_t MaxStartupProblems = 32;

/// The one way the program tells the player something went wrong: one line on stderr,
/// the prefix and the message. The program makes one first thing in main and hands it
/// to whoever needs its list; while it lives it is also the one the free functions
/// below reach, since much that reports (the X and freeglut error handlers among
/// them) has no object to be handed it through. Reporting allocates nothing.
///
/// Start-up problems: a program may read its data files before it has checked all it
/// was given (the files its options name); what goes wrong with the data must not be
/// printed in front of a refusal of those, only when the program really starts. Every
/// line from Hold until EndStartup is also kept as a list, for showing in the program.
class Reporter {
public:
    /// `prefix`: what every line starts with, the program's name and ": ". The first
    /// reporter made becomes the program's, until it is destroyed.
    explicit Reporter(const char* prefix);
    ~Reporter();
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// As Error, that something the player asked to have written (a trace, a
    /// recording, a screenshot, a line on stdout) was not written whole, and remembers
    /// it: a run that lost output must not end as if it had not.
    void OutputError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Error, or with `outputLost` OutputError, from a va_list.
    void Report(bool outputLost, const char* format, va_list args);

    /// Lines reported so far (tests count them).
    unsigned long ErrorCount() const { return m_reportedErrors; }
    /// Whether OutputError was called.
    bool OutputFailed() const { return m_outputFailed; }

    /// From now on lines are stored instead of printed, and the start-up begins.
    void Hold();
    /// From now on lines are printed again; those stored so far wait for PrintHeld.
    void StopHolding() { m_holding = false; }
    /// Prints the stored lines, in the order they were reported, once.
    void PrintHeld();
    /// The start-up is over: later lines are not start-up problems.
    void EndStartup() { m_startup = false; }
    /// The start-up problems, without the prefix. At most MaxStartupProblems are kept.
    std::size_t StartupProblemCount() const { return m_startupCount + m_startupOverflow; }
    /// nullptr past the last kept line.
    const char* StartupProblem(std::size_t index) const;

private:
    /// A message's longest text; longer ones are cut.
    static constexpr std::size_t MaxMessage = 1024;

    /// One fputs per line, so lines from a dying program are never interleaved.
    void Print(const char* message) const;

    char m_prefix[64] = "";
    unsigned long m_reportedErrors = 0;
    bool m_outputFailed = false;
    bool m_holding = false;
    bool m_startup = false;
    char m_startupLines[MaxStartupProblems][MaxMessage];
    std::size_t m_startupCount = 0;
    /// The list's lines from m_heldFirst to m_heldEnd wait to be printed.
    std::size_t m_heldFirst = 0;
    std::size_t m_heldEnd = 0;
    /// Start-up lines past the list's capacity.
    std::size_t m_startupOverflow = 0;
    /// Of those, the ones that were held: they are never printed.
    std::size_t m_heldLost = 0;
};

// The program's reporter, for code that has none handed to it. With none alive a line
// is printed bare and counted nowhere.

void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportOutputError(const char* format, ...) __attribute__((format(printf, 1, 2)));
unsigned long ReportedErrorCount();
bool OutputFailed();
std::size_t StartupProblemCount();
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
