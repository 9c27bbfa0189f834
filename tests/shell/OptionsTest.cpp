#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Controls.h"
#include "Options.h"

namespace {

Options::Outcome ParseArgs(std::vector<const char*> args, Options& options) {
    args.insert(args.begin(), "rinkvane");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const Options::Outcome outcome = options.Parse(static_cast<int>(args.size()), args.data());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return outcome;
}

TEST(Options, NoOptionsIsTheGame) {
    Options options;
    EXPECT_EQ(ParseArgs({}, options), Options::Outcome::Run);
    EXPECT_TRUE(options.playFile.empty());
    EXPECT_FALSE(options.hasFrameLimit);
    EXPECT_EQ(options.framesPerSecond, 0.0);
}

TEST(Options, CombinedOptionsAreAllKept) {
    Options options;
    ASSERT_EQ(ParseArgs({"--play", "a.demo", "--record", "r.demo", "--frames", "7", "--trace", "t.jsonl",
                         "--screenshot", "s.png", "--fps", "59.94"},
                        options),
              Options::Outcome::Run);
    EXPECT_EQ(options.playFile, "a.demo");
    EXPECT_FALSE(options.timedemo);
    EXPECT_EQ(options.recordFile, "r.demo");
    EXPECT_TRUE(options.hasFrameLimit);
    EXPECT_EQ(options.frameLimit, 7u);
    EXPECT_EQ(options.traceFile, "t.jsonl");
    EXPECT_EQ(options.screenshotFile, "s.png");
    EXPECT_DOUBLE_EQ(options.framesPerSecond, 59.94);

    Options timed;
    ASSERT_EQ(ParseArgs({"--timedemo", "b.demo"}, timed), Options::Outcome::Run);
    EXPECT_EQ(timed.playFile, "b.demo");
    EXPECT_TRUE(timed.timedemo);
}

TEST(Options, HelpAndVersionEndWithoutAGame) {
    Options options;
    EXPECT_EQ(ParseArgs({"--help"}, options), Options::Outcome::ExitOk);
    EXPECT_EQ(ParseArgs({"-h"}, options), Options::Outcome::ExitOk);
    EXPECT_EQ(ParseArgs({"--version"}, options), Options::Outcome::ExitOk);
}

TEST(Options, HelpListsEveryControlALineEach) {
    Options options;
    std::vector<const char*> args = {"rinkvane", "--help"};
    testing::internal::CaptureStdout();
    ASSERT_EQ(options.Parse(static_cast<int>(args.size()), args.data()), Options::Outcome::ExitOk);
    const std::string text = testing::internal::GetCapturedStdout();
    // The lines under "Controls:" up to the blank line that ends them.
    std::vector<std::string> lines;
    std::istringstream in(text.substr(text.find("\nControls:\n") + 11));
    for (std::string line; std::getline(in, line) && !line.empty();)
        lines.push_back(line);
    std::size_t count = 0;
    for (const Control& control : AllControls()) {
        ++count;
        const std::string keys = ControlInputNames(control).text;
        const std::string words = control.words;
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("  " + keys + " ", 0) == 0 && line.size() >= words.size() &&
                   line.compare(line.size() - words.size(), words.size(), words) == 0;
        });
        EXPECT_TRUE(listed) << keys << ": " << words << "\n" << text;
    }
    EXPECT_EQ(lines.size(), count) << text;
}

class OptionsRefusal : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(OptionsRefusal, IsAnError) {
    Options options;
    EXPECT_EQ(ParseArgs(GetParam(), options), Options::Outcome::ExitError);
}

INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, OptionsRefusal,
    ::testing::Values(std::vector<const char*>{"--bogus"}, std::vector<const char*>{"-x"},
                      std::vector<const char*>{"--play"}, std::vector<const char*>{"--play", ""},
                      std::vector<const char*>{"--frames", "-1"}, std::vector<const char*>{"--frames", "ten"},
                      std::vector<const char*>{"--frames", "12x"},
                      std::vector<const char*>{"--frames", "99999999999999999999"},
                      std::vector<const char*>{"--fps", "0"}, std::vector<const char*>{"--fps", "-60"},
                      std::vector<const char*>{"--fps", "nan"}, std::vector<const char*>{"--fps", "inf"},
                      std::vector<const char*>{"--fps", "5000"}, std::vector<const char*>{"--fps", "1e-11"},
                      std::vector<const char*>{"--fps", "0.99"},
                      // Two outputs, or an output and the demo played, that name one file.
                      std::vector<const char*>{"--trace", "x.out", "--record", "x.out"},
                      std::vector<const char*>{"--trace", "x.out", "--sound-to", "./x.out"},
                      std::vector<const char*>{"--play", "d.demo", "--record", "sub/../d.demo"},
                      std::vector<const char*>{"--play", "a", "--timedemo", "b"},
                      std::vector<const char*>{"--screenshot", "s.png"},
                      // No frame to save, and paths the screenshot cannot be written to.
                      std::vector<const char*>{"--frames", "0", "--screenshot", "s.png"},
                      std::vector<const char*>{"--frames", "5", "--screenshot", "/nonexistent-folder/s.png"},
                      std::vector<const char*>{"--frames", "5", "--screenshot", "/"}));

} // namespace

namespace {

TEST(Options, ComputerTakesALevelByNameAndRefusesAnyOther) {
    Options plain;
    ASSERT_EQ(ParseArgs({}, plain), Options::Outcome::Run);
    EXPECT_EQ(plain.computerLevel, ComputerLevel::Normal);
    const std::pair<const char*, ComputerLevel> levels[] = {
        {"easy", ComputerLevel::Easy}, {"normal", ComputerLevel::Normal}, {"hard", ComputerLevel::Hard}};
    for (const auto& [name, level] : levels) {
        Options options;
        ASSERT_EQ(ParseArgs({"--computer", name}, options), Options::Outcome::Run) << name;
        EXPECT_EQ(options.computerLevel, level) << name;
    }
    for (const char* bad : {"Easy", "medium", "2"}) {
        Options options;
        EXPECT_EQ(ParseArgs({"--computer", bad}, options), Options::Outcome::ExitError) << bad;
    }
    Options missing;
    EXPECT_EQ(ParseArgs({"--computer"}, missing), Options::Outcome::ExitError);
}

} // namespace

namespace {

TEST(Options, PlayersTakesOneOrTwo) {
    Options plain;
    ASSERT_EQ(ParseArgs({}, plain), Options::Outcome::Run);
    EXPECT_FALSE(plain.twoPlayers);
    Options two;
    ASSERT_EQ(ParseArgs({"--players", "2"}, two), Options::Outcome::Run);
    EXPECT_TRUE(two.twoPlayers);
    Options one;
    ASSERT_EQ(ParseArgs({"--players", "2", "--players", "1"}, one), Options::Outcome::Run);
    EXPECT_FALSE(one.twoPlayers) << "the last one given counts";
    for (const char* bad : {"0", "3", "two", "2 "}) {
        Options options;
        EXPECT_EQ(ParseArgs({"--players", bad}, options), Options::Outcome::ExitError) << bad;
    }
}

} // namespace

namespace {

TEST(Options, TheCommandLineWinsOverRememberedChoicesOneByOne) {
    Settings remembered;
    remembered.twoPlayers = true;
    remembered.computerLevel = ComputerLevel::Easy;
    remembered.soundOn = true;
    remembered.volume = 4;
    struct Row {
        std::vector<const char*> args;
        Settings expected;
        bool namesAChoice;
    };
    Settings mutedOnly = remembered;
    mutedOnly.soundOn = false;
    Settings onePlayer = remembered;
    onePlayer.twoPlayers = false;
    Settings hard = remembered;
    hard.computerLevel = ComputerLevel::Hard;
    // The defaults' own values count as choices too: --computer normal over easy.
    Settings normal = remembered;
    normal.computerLevel = ComputerLevel::Normal;
    const Row rows[] = {
        {{}, remembered, false},
        {{"--fps", "60", "--trace", "t.jsonl"}, remembered, false},
        {{"--mute"}, mutedOnly, true},
        {{"--players", "1"}, onePlayer, true},
        {{"--computer", "hard"}, hard, true},
        {{"--computer", "normal"}, normal, true},
    };
    for (const Row& row : rows) {
        Options options;
        ASSERT_EQ(ParseArgs(row.args, options), Options::Outcome::Run);
        EXPECT_TRUE(options.StartingChoices(remembered) == row.expected) << row.args.size();
        EXPECT_EQ(options.NamesAChoice(), row.namesAChoice) << row.args.size();
    }
}

TEST(Options, OnlyThePlayersOwnRunsUseTheSettings) {
    const struct {
        std::vector<const char*> args;
        bool uses;
    } rows[] = {
        {{}, true},
        {{"--frames", "10", "--trace", "t.jsonl", "--record", "r.demo", "--computer", "hard"}, true},
        {{"--no-settings"}, false},
        {{"--no-settings", "--players", "2"}, false},
        {{"--headless", "--frames", "10"}, false},
        {{"--play", "a.demo"}, false},
        {{"--timedemo", "a.demo"}, false},
    };
    for (const auto& row : rows) {
        Options options;
        ASSERT_EQ(ParseArgs(row.args, options), Options::Outcome::Run) << row.args[0];
        EXPECT_EQ(options.UsesSettings(), row.uses) << (row.args.empty() ? "(none)" : row.args[0]);
    }
    EXPECT_NE(Options::Usage().find("--no-settings"), std::string::npos);
}

} // namespace
