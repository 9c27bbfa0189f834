/*
 * Holds the command line to its contract: argument lists go through Options::Parse, mostly by way
 * of ParseArgs, and the tests then look at the outcome, the fields filled in and the answers
 * worked out from them, such as the tick rate or the starting choices. Other tests compare lists
 * that must agree: the option table with the README and with the keys of a demo, and the help text
 * with the controls. Command lines that must be refused are rows of one parameterised suite, or
 * stand beside the option they concern.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Controls.h"
#include "Demo.h"
#include "Options.h"

namespace {

// The list is taken by value so that the program's name can go in front as argv[0]; callers write
// only the options, and {"--fps", "30"} reaches Parse as three arguments. What Parse prints is
// caught and dropped, so a test that needs the text has to call Parse itself.
Options::Outcome ParseArgs(std::vector<const char*> args, Options& options) {
    args.insert(args.begin(), "rinkvane");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const Options::Outcome outcome = options.Parse(static_cast<int>(args.size()), args.data());
    // Both captures must be ended here, since GoogleTest allows one capture of a stream at a time
    // and the next call would abort on one left open.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return outcome;
}

// With no --fps the field stays 0.0 while TickRate() still gives the nominal rate: the default
// pace is worked out when asked for, not stored in the field.
TEST(Options, NoOptionsIsTheGame) {
    Options options;
    EXPECT_EQ(ParseArgs({}, options), Options::Outcome::Run);
    EXPECT_TRUE(options.playFile.empty());
    EXPECT_FALSE(options.hasFrameLimit);
    EXPECT_EQ(options.framesPerSecond, 0.0);
    EXPECT_EQ(options.TickRate(), NominalTicksPerSecond);
    EXPECT_TRUE(options.dataFolder.empty());
}

// A rate of 0.0 means no pacing. A given --fps decides the rate, even for a demo being played;
// without one, --unpaced, --play, --timedemo and --headless each give 0.0, and the other runs here
// get the nominal rate.
TEST(Options, ALiveGameInAWindowIsPacedUnlessToldOtherwise) {
    const struct {
        std::vector<const char*> args;
        double rate;
    } rows[] = {
        {{}, NominalTicksPerSecond},
        {{"--trace", "t.jsonl", "--frames", "10"}, NominalTicksPerSecond},
        {{"--fps", "30"}, 30.0},
        {{"--unpaced"}, 0.0},
        {{"--unpaced", "--unpaced"}, 0.0},
        // A demo played or timed and a headless run keep the pace of a test or a benchmark.
        {{"--play", "a.demo"}, 0.0},
        {{"--play", "a.demo", "--fps", "100"}, 100.0},
        {{"--timedemo", "a.demo"}, 0.0},
        {{"--headless", "--frames", "10"}, 0.0},
        {{"--headless", "--frames", "10", "--unpaced"}, 0.0},
        {{"--headless", "--drive"}, 0.0},
    };
    // Each row parses into an Options of its own, so nothing set by one row can reach the next.
    for (const auto& row : rows) {
        Options options;
        ASSERT_EQ(ParseArgs(row.args, options), Options::Outcome::Run) << row.args.size();
        EXPECT_EQ(options.TickRate(), row.rate) << (row.args.empty() ? "(none)" : row.args[0]);
    }
}

// A repeated option is no error; the later value replaces the earlier one. The space in the
// folder's name survives because the value is a single argument.
TEST(Options, DataNamesAFolderAndTheLastOneCounts) {
    Options options;
    ASSERT_EQ(ParseArgs({"--data", "first", "--data", "../second dir"}, options), Options::Outcome::Run);
    EXPECT_EQ(options.dataFolder, "../second dir");
}

/// The first column's options of the README's "Command line" table, as written there
/// ("--play FILE", "-h").
std::set<std::string> ReadmeCommandLineOptions() {
    // If the README can't be opened, every read fails at once and the set comes back empty, so the
    // caller reports each option as missing.
    std::ifstream readme(RINKVANE_SOURCE_DIR "/README.md");
    std::set<std::string> written;
    std::string line;
    while (std::getline(readme, line) && line != "## Command line") {
    }
    // The first table of the section, its heading row and the row under it skipped.
    bool inTable = false;
    int row = 0;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // The section ends at the next "## " heading; a "### " heading doesn't match, as its third
    // character is no space.
    while (std::getline(readme, line) && line.rfind("## ", 0) != 0) {
        const bool tableLine = line.rfind("|", 0) == 0;
        // The first line after the table ends the search, so a later table in the same section
        // adds nothing.
        if (inTable && !tableLine)
            break;
        inTable = tableLine;
        // The order of the two conditions matters: row counts table lines only, so rows 0 and 1
        // are the heading and the line under it wherever the table starts.
        if (!tableLine || row++ < 2)
            continue;
        // The text between the first two bars: in "| `-h` | Help |" the second bar is at 7, so six
        // characters from 1 are taken.
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        // A cell may hold several options, each between backticks. In " `--help`, `-h` " the first
        // pair is at 1 and 8 and yields "--help"; the search goes on from 9 and finds the next at
        // 11. Going on from the closing backtick itself would take it for an opening one.
        for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
            const std::size_t close = cell.find('`', open + 1);
            written.insert(cell.substr(open + 1, close - open - 1));
            open = close + 1;
        }
    }
    return written;
}

TEST(Options, ReadmeCommandLineTableListsEveryOptionAndNoOther) {
    std::set<std::string> table;
    for (const Options::Row& row : Options::Table()) {
        // An option without a value has a null here and is listed by its bare name. Otherwise the
        // value's word follows after a space, and an alias gets the same ending as the name, so
        // the README must write it out for both.
        const std::string value = row.value != nullptr ? std::string(" ") + row.value : std::string();
        table.insert(row.name + value);
        if (row.alias != nullptr)
            table.insert(row.alias + value);
    }
    const std::set<std::string> readme = ReadmeCommandLineOptions();
    // One loop for each direction, as either set may hold an entry the other lacks. The checks
    // don't stop at a failure, so one run names every mismatch.
    for (const std::string& option : table)
        EXPECT_EQ(readme.count(option), 1u) << option << " is missing from README.md's Command line table";
    for (const std::string& option : readme)
        EXPECT_EQ(table.count(option), 1u) << option << " in README.md's Command line table is no option";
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

    // Both --play and --timedemo put their demo in playFile, and only the timedemo flag tells them
    // apart.
    Options timed;
    ASSERT_EQ(ParseArgs({"--timedemo", "b.demo"}, timed), Options::Outcome::Run);
    EXPECT_EQ(timed.playFile, "b.demo");
    EXPECT_TRUE(timed.timedemo);
}

// Port 65535 is the highest a 16-bit port number can hold and must be accepted; 65536 is among the
// refused command lines below.
TEST(Options, HostAndJoinTakeAPortAndAMachine) {
    Options host;
    ASSERT_EQ(ParseArgs({"--host", "7777", "--rules", "open", "--headless", "--frames", "9"}, host),
              Options::Outcome::Run);
    EXPECT_EQ(host.hostPort, 7777);
    EXPECT_TRUE(host.Hosts());
    EXPECT_FALSE(host.Joins());
    Options guest;
    // The last colon parts the port from the host, so a name keeps all of its own.
    // A guest's run ends where the host's does: headless, it needs no end of its own.
    ASSERT_EQ(ParseArgs({"--join", "table-2.example:65535", "--mute", "--headless"}, guest),
              Options::Outcome::Run);
    EXPECT_EQ(guest.joinHost, "table-2.example");
    EXPECT_EQ(guest.joinPort, 65535);
    EXPECT_TRUE(guest.NetworkMatch());
}

// Asking for help or the version ends the program with success, which keeps it apart from both a
// run and a refused command line. Only the outcome is checked, so one Options serves all three
// calls.
TEST(Options, HelpAndVersionEndWithoutAGame) {
    Options options;
    EXPECT_EQ(ParseArgs({"--help"}, options), Options::Outcome::ExitOk);
    EXPECT_EQ(ParseArgs({"-h"}, options), Options::Outcome::ExitOk);
    EXPECT_EQ(ParseArgs({"--version"}, options), Options::Outcome::ExitOk);
}

TEST(Options, HelpListsEveryControlALineEach) {
    Options options;
    // Parse is called directly, with the program's name written out, because ParseArgs would drop
    // the text that is read here.
    std::vector<const char*> args = {"rinkvane", "--help"};
    testing::internal::CaptureStdout();
    ASSERT_EQ(options.Parse(static_cast<int>(args.size()), args.data()), Options::Outcome::ExitOk);
    const std::string text = testing::internal::GetCapturedStdout();
    // The lines under "Controls:" up to the blank line that ends them.
    std::vector<std::string> lines;
    // 11 is the length of the heading with its two line breaks, so reading starts at the first
    // control. The leading break ties the match to the start of a line.
    std::istringstream in(text.substr(text.find("\nControls:\n") + 11));
    for (std::string line; std::getline(in, line) && !line.empty();)
        lines.push_back(line);
    std::size_t count = 0;
    for (const Control& control : AllControls()) {
        ++count;
        const std::string keys = ControlInputNames(control).text;
        const std::string words = control.words;
        // A line fits when it starts with two spaces, the keys and a space, and ends with the
        // control's words; the padding between is left free. The size is compared first because
        // the subtraction is unsigned: on a line shorter than the words it would wrap round, and
        // compare would throw.
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("  " + keys + " ", 0) == 0 && line.size() >= words.size() &&
                   line.compare(line.size() - words.size(), words.size(), words) == 0;
        });
        EXPECT_TRUE(listed) << keys << ": " << words << "\n" << text;
    }
    // With every control found above, an equal count also rules out extra lines, such as one for a
    // control that no longer exists.
    EXPECT_EQ(lines.size(), count) << text;
}

// Each parameter is one whole command line without the program's name, and the body below runs
// once for each.
class OptionsRefusal : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(OptionsRefusal, IsAnError) {
    Options options;
    EXPECT_EQ(ParseArgs(GetParam(), options), Options::Outcome::ExitError);
}

// Each row spells out its vector type because Values deduces its types from its arguments, and a
// bare brace list has none to deduce. A number must be whole and in range: "12x" has a tail,
// twenty nines overflow 64 bits, and "+80" is refused for its sign. For --fps both 0.99 and 5000
// are out of range, while 30 and 100 are accepted above.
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
                      // A pace and none at all.
                      std::vector<const char*>{"--unpaced", "--fps", "60"},
                      std::vector<const char*>{"--fps", "60", "--unpaced"},
                      std::vector<const char*>{"--data"}, std::vector<const char*>{"--data", ""},
                      std::vector<const char*>{"--unpaced", "5"},
                      // Two demos; no frame to save. (Outputs that are one file, and paths no
                      // output can be written to, are refused as the files are opened: see
                      // tests/e2e/OutputsTest.cpp and BadInputTest.cpp.)
                      std::vector<const char*>{"--play", "a", "--timedemo", "b"},
                      std::vector<const char*>{"--screenshot", "s.png"},
                      std::vector<const char*>{"--frames", "0", "--screenshot", "s.png"},
                      // A driven run has no window, and its input is its only input and end.
                      std::vector<const char*>{"--drive"},
                      std::vector<const char*>{"--headless", "--drive", "--frames", "5"},
                      std::vector<const char*>{"--headless", "--drive", "--play", "a"},
                      std::vector<const char*>{"--headless", "--drive", "--timedemo", "a"},
                      // A match between two machines: a port, a host and a port; one side of it,
                      // with the host's choices.
                      std::vector<const char*>{"--host", "0"}, std::vector<const char*>{"--host", "65536"},
                      std::vector<const char*>{"--host", "+80"}, std::vector<const char*>{"--host", "http"},
                      std::vector<const char*>{"--join", "7777"}, std::vector<const char*>{"--join", ":7777"},
                      std::vector<const char*>{"--join", "localhost:"},
                      std::vector<const char*>{"--join", "localhost:99999"},
                      std::vector<const char*>{"--host", "7777", "--join", "localhost:7777"},
                      std::vector<const char*>{"--headless", "--host", "7777", "--drive"},
                      std::vector<const char*>{"--join", "localhost:7777", "--rules", "open"}));

} // namespace

namespace {

TEST(Options, ComputerTakesALevelByNameAndRefusesAnyOther) {
    Options plain;
    ASSERT_EQ(ParseArgs({}, plain), Options::Outcome::Run);
    EXPECT_EQ(plain.computerLevel, ComputerLevel::Normal);
    const std::pair<const char*, ComputerLevel> levels[] = {{"easy", ComputerLevel::Easy},
                                                            {"normal", ComputerLevel::Normal},
                                                            {"hard", ComputerLevel::Hard},
                                                            {"expert", ComputerLevel::Expert}};
    for (const auto& [name, level] : levels) {
        Options options;
        ASSERT_EQ(ParseArgs({"--computer", name}, options), Options::Outcome::Run) << name;
        EXPECT_EQ(options.computerLevel, level) << name;
    }
    // Names must match to the letter: "Easy" differs only in its capital, and a level's number is
    // no name for it.
    for (const char* bad : {"Easy", "medium", "2"}) {
        Options options;
        EXPECT_EQ(ParseArgs({"--computer", bad}, options), Options::Outcome::ExitError) << bad;
    }
    Options missing;
    EXPECT_EQ(ParseArgs({"--computer"}, missing), Options::Outcome::ExitError);
    // The help names every level the option takes, from the one list of levels.
    const std::string usage = Options::Usage();
    // Only the option's own line is cut out of the help, up to its line break, so level names that
    // stand elsewhere in the text can't satisfy the check.
    const std::size_t entry = usage.find("--computer LEVEL");
    ASSERT_NE(entry, std::string::npos);
    const std::string line = usage.substr(entry, usage.find('\n', entry) - entry);
    EXPECT_NE(line.find(ComputerLevelNames(", ", " or ")), std::string::npos) << line;
}

// Leaving the option out is told apart from naming a rule set, because rulesGiven decides whether
// the remembered rules are kept. Names are matched to the letter, and an empty value is refused.
TEST(Options, RulesTakeMatchOrOpen) {
    Options plain;
    ASSERT_EQ(ParseArgs({}, plain), Options::Outcome::Run);
    EXPECT_FALSE(plain.rulesGiven) << "the remembered rules stand";
    Options open;
    ASSERT_EQ(ParseArgs({"--rules", "open"}, open), Options::Outcome::Run);
    EXPECT_EQ(open.rules, RuleSet::Open);
    Options match;
    ASSERT_EQ(ParseArgs({"--rules", "open", "--rules", "match"}, match), Options::Outcome::Run);
    EXPECT_EQ(match.rules, RuleSet::Match) << "the last one given counts";
    for (const char* bad : {"Match", "closed", ""}) {
        Options options;
        EXPECT_EQ(ParseArgs({"--rules", bad}, options), Options::Outcome::ExitError) << bad;
    }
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
    // The whole value must be "1" or "2": a trailing space is enough to refuse it, and so is the
    // number as a word.
    for (const char* bad : {"0", "3", "two", "2 "}) {
        Options options;
        EXPECT_EQ(ParseArgs({"--players", bad}, options), Options::Outcome::ExitError) << bad;
    }
}

} // namespace

namespace {

TEST(Options, TheCommandLineWinsOverRememberedChoicesOneByOne) {
    // No row below names the volume, so the 4 set here must come through every one of them; a
    // parse that put untouched settings back to their defaults would show.
    Settings remembered;
    remembered.twoPlayers = true;
    remembered.computerLevel = ComputerLevel::Easy;
    remembered.soundOn = true;
    remembered.volume = 4;
    // namesAChoice asks whether the command line gave a choice at all, not whether the result
    // differs. The last row shows it: open and then match ends at the remembered settings, yet
    // counts as naming a choice.
    struct Row {
        std::vector<const char*> args;
        Settings expected;
        bool namesAChoice;
    };
    // Each expected value is a copy of the remembered settings with one field changed, and whole
    // Settings are compared, so an option that disturbs a second field fails too.
    Settings mutedOnly = remembered;
    mutedOnly.soundOn = false;
    Settings onePlayer = remembered;
    onePlayer.twoPlayers = false;
    Settings hard = remembered;
    hard.computerLevel = ComputerLevel::Hard;
    // The defaults' own values count as choices too: --computer normal over easy.
    Settings normal = remembered;
    normal.computerLevel = ComputerLevel::Normal;
    Settings open = remembered;
    open.rules = RuleSet::Open;
    const Row rows[] = {
        {{}, remembered, false},
        {{"--fps", "60", "--trace", "t.jsonl"}, remembered, false},
        {{"--mute"}, mutedOnly, true},
        {{"--players", "1"}, onePlayer, true},
        {{"--computer", "hard"}, hard, true},
        {{"--computer", "normal"}, normal, true},
        {{"--rules", "open"}, open, true},
        {{"--rules", "open", "--rules", "match"}, remembered, true},
    };
    for (const Row& row : rows) {
        Options options;
        ASSERT_EQ(ParseArgs(row.args, options), Options::Outcome::Run);
        EXPECT_TRUE(options.StartingChoices(remembered) == row.expected) << row.args.size();
        EXPECT_EQ(options.NamesAChoice(), row.namesAChoice) << row.args.size();
    }
}

TEST(Options, AChoiceADemoKeepsIsAKeyOfTheDemosFirstLine) {
    // What a demo played checks the command line against; --mute is how it is heard.
    std::vector<std::string> kept;
    for (const Options::Row& row : Options::Table()) {
        // choice is null for an option that isn't a choice, and demoKey is null for a choice the
        // demo doesn't keep. The first must be tested before the second is read.
        if (row.choice == nullptr || row.choice->demoKey == nullptr)
            continue;
        EXPECT_NE(Demo::FindChoiceKey(row.choice->demoKey), nullptr) << row.name;
        kept.push_back(row.name);
    }
    // The names come in the order of the option table, so moving these rows there, or adding a
    // choice that demos keep, means changing this list as well.
    EXPECT_EQ(kept, (std::vector<std::string>{"--computer", "--players", "--rules", "--focus-pause"}));
}

// Headless runs and demos played or timed leave the settings alone without being told to, and
// --no-settings does the same for a live game. Recording, tracing or naming a level doesn't turn
// them off.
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
