/*
 * Checks how text from outside is made printable and how a Reporter holds, prints and lists its
 * errors. Quoted is tested through a table that pairs raw bytes with the text to show. The
 * Reporter test is one long sequence on a single object, so each block depends on the counts and
 * the list left by the one before. The last test uses the free functions for lost output in place
 * of a Reporter object.
 */
#include "Report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The limit counts bytes of the raw text, not of the escaped result, so forty control bytes may
// become 160 characters.
struct QuotedCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string shown;
};

void PrintTo(const QuotedCase& row, std::ostream* out) {
    *out << row.name;
}

// Exactly as long as the TokenBytes limit: it is shown whole, and one more byte would bring the
// three dots.
const std::string A40(40, 'a');

class QuotedText : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedText, ShowsOutsideTextSafely) {
    const QuotedCase& row = GetParam();
    // The temporary Quoted lives until the end of the full expression, so its c_str() is still
    // valid while the string copies it.
    EXPECT_EQ(std::string(Quoted(row.text, row.limit).c_str()), row.shown);
}

// Some literals are split after a hex escape because C++ takes as many hex digits as follow, so
// \x01 and a following b would be read as one number. A backslash in the text is doubled, which
// keeps a typed \x8e apart from an escaped byte 8e. In the case with 39 letters, the two-byte
// character would end at byte 41, past the limit of 40, so it is left out whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedText,
    ::testing::Values(
        QuotedCase{"Plain", "hockeyRoomData.txt", Quoted::TokenBytes, "hockeyRoomData.txt"},
        QuotedCase{"Empty", "", Quoted::TokenBytes, ""},
        QuotedCase{"ControlBytes",
                   "a\x01"
                   "b\tc\n\x1b[2J",
                   Quoted::TokenBytes, "a\\x01b\\x09c\\x0a\\x1b[2J"},
        QuotedCase{"Delete", "\x7f", Quoted::TokenBytes, "\\x7f"},
        QuotedCase{"NulInside", std::string("a\0b", 3), Quoted::TokenBytes, "a\\x00b"},
        QuotedCase{"Backslash", "c:\\x8e", Quoted::TokenBytes, "c:\\\\x8e"},
        QuotedCase{"BinaryNoise", "\x8e\xcd\xff\xfe", Quoted::TokenBytes, "\\x8e\\xcd\\xff\\xfe"},
        // Text in other scripts stays readable: é, a Japanese file name, an emoji.
        QuotedCase{"Accented",
                   "donn\xc3\xa9"
                   "es",
                   Quoted::TokenBytes,
                   "donn\xc3\xa9"
                   "es"},
        QuotedCase{"Japanese", "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf.txt", Quoted::TokenBytes,
                   "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf.txt"},
        QuotedCase{"Emoji", "\xf0\x9f\x98\x80", Quoted::TokenBytes, "\xf0\x9f\x98\x80"},
        // What a decoder must refuse: a C1 control (CSI), an overlong '/', a UTF-16
        // surrogate, a code point past U+10FFFF, a character cut short, a lone
        // continuation byte.
        QuotedCase{"C1Control",
                   "\xc2\x9b"
                   "2J",
                   Quoted::TokenBytes, "\\xc2\\x9b2J"},
        QuotedCase{"Overlong", "\xc0\xaf", Quoted::TokenBytes, "\\xc0\\xaf"},
        QuotedCase{"Surrogate", "\xed\xa0\x80", Quoted::TokenBytes, "\\xed\\xa0\\x80"},
        QuotedCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", Quoted::TokenBytes, "\\xf4\\x90\\x80\\x80"},
        QuotedCase{"CutShort", "x\xe3\x83", Quoted::TokenBytes, "x\\xe3\\x83"},
        QuotedCase{"LoneContinuation",
                   "\x80"
                   "a",
                   Quoted::TokenBytes, "\\x80a"},
        // Length: forty bytes of the text, counted before escaping, cut at a character.
        QuotedCase{"FortyBytesStay", A40, Quoted::TokenBytes, A40},
        QuotedCase{"LongerIsCut", A40 + "bbbb", Quoted::TokenBytes, A40 + "..."},
        QuotedCase{"CutBeforeACharacterThatDoesNotFit", std::string(39, 'a') + "\xc3\xa9", Quoted::TokenBytes,
                   std::string(39, 'a') + "..."},
        QuotedCase{"EscapedBytesCountOnce", std::string(41, '\x01'), Quoted::TokenBytes,
                   [] {
                       // Builds the expected text for 41 control bytes: forty escapes of four
                       // characters, then the dots for the byte that was cut.
                       std::string shown;
                       for (int i = 0; i < 40; ++i)
                           shown += "\\x01";
                       return shown + "...";
                   }()},
        QuotedCase{"FileNamesGetMore", std::string(300, 'f'), Quoted::NameBytes,
                   std::string(256, 'f') + "..."},
        QuotedCase{"NoMoreThanAFileName", std::string(300, 'f'), 1000, std::string(256, 'f') + "..."}),
    [](const ::testing::TestParamInfo<QuotedCase>& info) { return std::string(info.param.name); });

// The order of calls is what is tested: Hold keeps lines back, StopHolding lets later ones through
// at once, PrintHeld releases the kept ones and EndStartup closes the list of startup problems.
TEST(Report, HeldLinesWaitForTheStartAndStayListed) {
    Reporter reporter("rinkvane: ");
    testing::internal::CaptureStderr();
    reporter.Hold();
    reporter.Error("room file %d", 1);
    reporter.Error("board file");
    reporter.StopHolding();
    reporter.Error("picture");
    // The picture error was reported after StopHolding, so it is printed ahead of the two older
    // lines that still wait.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "rinkvane: picture\n") << "held lines wait";

    testing::internal::CaptureStderr();
    reporter.PrintHeld();
    // A second call must print nothing, as the waiting lines were used up by the first.
    reporter.PrintHeld();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "rinkvane: room file 1\nrinkvane: board file\n")
        << "held lines come out once, in order";

    testing::internal::CaptureStderr();
    reporter.EndStartup();
    reporter.Error("while playing");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "rinkvane: while playing\n");

    // The error while playing raises the total to four but is not a startup problem, so the list
    // stays at three.
    EXPECT_EQ(reporter.ErrorCount(), 4u);
    ASSERT_EQ(reporter.StartupProblemCount(), 3u);
    EXPECT_STREQ(reporter.StartupProblem(0), "room file 1");
    EXPECT_STREQ(reporter.StartupProblem(1), "board file");
    EXPECT_STREQ(reporter.StartupProblem(2), "picture");
    EXPECT_EQ(reporter.StartupProblem(3), nullptr);

    // More held lines than the list keeps: the ones past it are counted and said to
    // be missing, and nothing is written past the list.
    testing::internal::CaptureStderr();
    reporter.Hold();
    // Three entries are taken already, so this many fit; the loop reports five more than that.
    const std::size_t room = MaxStartupProblems - 3;
    for (std::size_t i = 0; i < room + 5; ++i)
        reporter.Error("line %zu", i);
    reporter.StopHolding();
    reporter.PrintHeld();
    reporter.EndStartup();
    const std::string printed = testing::internal::GetCapturedStderr();
    // The count covers the problems that were not kept, so it may exceed the number of entries
    // that can be read.
    EXPECT_EQ(reporter.StartupProblemCount(), MaxStartupProblems + 5);
    // The new lines start at index 3, so the one numbered room - 1 lands in the last entry,
    // MaxStartupProblems - 1.
    EXPECT_STREQ(reporter.StartupProblem(MaxStartupProblems - 1),
                 ("line " + std::to_string(room - 1)).c_str());
    // Asking past the kept entries gives null even though the count is higher, so a caller looping
    // up to the count must check for it.
    EXPECT_EQ(reporter.StartupProblem(MaxStartupProblems), nullptr);
    EXPECT_NE(printed.find("rinkvane: line 0\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("board file"), std::string::npos) << "printed already:\n" << printed;
    EXPECT_NE(printed.find("rinkvane: and 5 more problems while starting\n"), std::string::npos) << printed;
}

TEST(Report, LostOutputIsRemembered) {
    testing::internal::CaptureStderr();
    // Reports through the program-wide functions, which add the same prefix and also set the flag
    // read below.
    ReportOutputError("%s: cannot write trace file: %s", "t.jsonl", "No space left on device");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "rinkvane: t.jsonl: cannot write trace file: No space left on device\n");
    EXPECT_TRUE(OutputFailed());
}

} // namespace
