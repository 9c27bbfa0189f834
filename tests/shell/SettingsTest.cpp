// The remembered choices' file: what a text reads as, where the file is, and how it is
// read and written on a real file system.

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "FileAccess.h"
#include "Files.h"
#include "Reports.h"
#include "ScratchFolder.h"
#include "Settings.h"

namespace {

using namespace std::string_literals;

/// What a line with an unknown key is told.
const std::string KnownKeys =
    "the keys this game knows are players, computer, sound, volume, rules, focus-pause and fullscreen";

// Builds the expected value for a comparison. The three defaulted parameters are what a text that
// doesn't name those keys reads as, so Choices(false, Normal, true, 10) equals Settings().
Settings Choices(bool twoPlayers, ComputerLevel level, bool soundOn, int volume,
                 RuleSet rules = RuleSet::Match, bool focusPause = true, bool fullscreen = false) {
    Settings settings;
    settings.twoPlayers = twoPlayers;
    settings.computerLevel = level;
    settings.soundOn = soundOn;
    settings.volume = volume;
    settings.rules = rules;
    settings.focusPause = focusPause;
    settings.fullscreen = fullscreen;
    return settings;
}

struct GoodText {
    // Becomes the end of the test's name through the lambda at the end of the instantiation.
    // GoogleTest accepts only letters, digits and underscores there, and two rows of one suite may
    // not share a name.
    const char* name;
    std::string text;
    Settings expected;
};

class SettingsText : public ::testing::TestWithParam<GoodText> {};

// Parses the text straight from memory, so neither a path nor the file reader plays a part here.
TEST_P(SettingsText, ReadsAsItSays) {
    const SettingsFile::Parsed parsed = SettingsFile::Parse(GetParam().text);
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.settings == GetParam().expected);
}

// A key the text leaves out keeps its default: one player, normal level, sound on, volume 10,
// match rules, pausing without the focus, no full screen. In the last row volume=10 is followed by
// volume=00, which reads as 0, so leading zeros are allowed and the later line wins. In
// CommentsBlanksSpacesAndCrLf the version line comes fourth, which shows that comments and blank
// lines may stand before it.
INSTANTIATE_TEST_SUITE_P(
    Good, SettingsText,
    ::testing::Values(
        GoodText{"Full", "rinkvane-settings 1\nplayers=2\ncomputer=hard\nsound=off\nvolume=3\n",
                 Choices(true, ComputerLevel::Hard, false, 3)},
        // A file from before the rules were a choice plays match rules, as a new player does.
        GoodText{"OnlyTheVersion", "rinkvane-settings 1\n", Settings()},
        GoodText{"OpenRules", "rinkvane-settings 1\nrules=open\nvolume=3\n",
                 Choices(false, ComputerLevel::Normal, true, 3, RuleSet::Open)},
        GoodText{"PlaysOnWithoutTheFocus", "rinkvane-settings 1\nfocus-pause=off\n",
                 Choices(false, ComputerLevel::Normal, true, 10, RuleSet::Match, false)},
        GoodText{"FullScreen", "rinkvane-settings 1\nfullscreen=on\n",
                 Choices(false, ComputerLevel::Normal, true, 10, RuleSet::Match, true, true)},
        GoodText{"NoLastLineFeed", "rinkvane-settings 1\nvolume=0",
                 Choices(false, ComputerLevel::Normal, true, 0)},
        // A person's editor may leave these.
        GoodText{
            "CommentsBlanksSpacesAndCrLf",
            "# mine\r\n\r\n  rinkvane-settings 1 \r\n\t# quieter\r\n volume = 7 \r\n\r\ncomputer=easy\r\n",
            Choices(false, ComputerLevel::Easy, true, 7)},
        GoodText{"AnyOrderTheLastOfTwoWins",
                 "rinkvane-settings 1\nsound=off\nplayers=2\nplayers=1\nsound=on\n", Settings()},
        // Some editors begin a UTF-8 text with a byte-order mark.
        GoodText{"ByteOrderMark", "\xEF\xBB\xBFrinkvane-settings 1\r\nplayers=2\r\n",
                 Choices(true, ComputerLevel::Normal, true, 10)},
        GoodText{"ByteOrderMarkBeforeAComment", "\xEF\xBB\xBF# mine\nrinkvane-settings 1\nsound=off\n",
                 Choices(false, ComputerLevel::Normal, false, 10)},
        GoodText{"LoudestAndSilent", "rinkvane-settings 1\nvolume=10\nvolume=00\n",
                 Choices(false, ComputerLevel::Normal, true, 0)}),
    [](const ::testing::TestParamInfo<GoodText>& info) { return info.param.name; });

struct BadText {
    const char* name;
    // A std::string rather than a char pointer, because some rows hold NUL bytes that would
    // otherwise end the text early.
    std::string text;
    /// The reason, after "the settings file ".
    std::string error;
};

class DamagedSettingsText : public ::testing::TestWithParam<BadText> {};

TEST_P(DamagedSettingsText, GivesTheDefaultsAndSaysWhy) {
    const SettingsFile::Parsed parsed = SettingsFile::Parse(GetParam().text);
    EXPECT_EQ(parsed.error, GetParam().error);
    // Nothing of a refused file is taken, the good lines after the version neither.
    EXPECT_TRUE(parsed.settings == Settings());
    // A refused file is told of through the error alone, and a file with some bad lines through
    // ignoredLines alone. The two never come together in these tables.
    EXPECT_TRUE(parsed.ignoredLines.empty());
}

// The version line decides which refusal is given: a whole number above 1 is a newer game's file,
// while 0, 1a or a missing space is no version line at all. The quoted line is cut after 40
// characters: 18 for "rinkvane-settings " and 22 of the 23 nines. That number is too large for 64
// bits and must still count as newer. In Binary the literal is split after \x7f because the hex
// escape would otherwise take the E as a further digit; the length of 10 keeps the NUL in the
// text.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedSettingsText,
    ::testing::Values(
        BadText{"Empty", "", "has no version line 'rinkvane-settings 1': it is empty, or comments alone"},
        BadText{"OnlyComments", "# players=2\n\n",
                "has no version line 'rinkvane-settings 1': it is empty, or comments alone"},
        BadText{"NoVersionLine", "players=2\n",
                "has 'players=2' on line 1 where its first line, 'rinkvane-settings 1', should be"},
        BadText{"VersionZero", "rinkvane-settings 0\n",
                "has 'rinkvane-settings 0' on line 1 where its first line, 'rinkvane-settings 1', should be"},
        BadText{
            "VersionNotANumber", "rinkvane-settings 1a\n",
            "has 'rinkvane-settings 1a' on line 1 where its first line, 'rinkvane-settings 1', should be"},
        BadText{"MagicRunOn", "rinkvane-settings1\n",
                "has 'rinkvane-settings1' on line 1 where its first line, 'rinkvane-settings 1', should be"},
        BadText{"VersionWithNul", "rinkvane-settings 1\0\nplayers=2\n"s,
                "has 'rinkvane-settings 1\\x00' on line 1 where its first line, 'rinkvane-settings 1', "
                "should be"},
        BadText{"FutureVersion", "rinkvane-settings 2\nplayers=2\n",
                "is of a newer game's version ('rinkvane-settings 2' on line 1); this one reads version 1"},
        BadText{
            "FutureVersionPastCounting", "rinkvane-settings 99999999999999999999999\n",
            // A long line is cut short in the message.
            "is of a newer game's version ('rinkvane-settings 9999999999999999999999...' on line 1); this "
            "one reads version 1"},
        // Bytes that are no text are shown safely in the message.
        BadText{"Binary",
                std::string("\x7f"
                            "ELF\x01\x00\x1b[2J",
                            10),
                "has '\\x7fELF\\x01\\x00\\x1b[2J' on line 1 where its first line, 'rinkvane-settings 1', "
                "should be"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return info.param.name; });

struct TextWithBadLines {
    const char* name;
    std::string text;
    // The default choices with the good lines applied, as if the bad lines were not there.
    Settings expected;
    /// What is told of each line passed over, after "the settings file ".
    std::vector<std::string> ignored;
};

class SettingsTextWithBadLines : public ::testing::TestWithParam<TextWithBadLines> {};

// The error must stay empty, since a bad line costs only itself. The ignored lines are compared as
// a vector, so their number and their order in the file count too.
TEST_P(SettingsTextWithBadLines, KeepsTheOtherLinesAndNamesTheBadOnes) {
    const SettingsFile::Parsed parsed = SettingsFile::Parse(GetParam().text);
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.settings == GetParam().expected);
    EXPECT_EQ(parsed.ignoredLines, GetParam().ignored);
}

const char* const Head = "rinkvane-settings 1\n";

// A line is judged in steps: without an equals sign it is no key=value, then its key must be
// known, then its value must fit the key. So "=" is told of as an unknown key, being an empty one,
// and "volume 5" gets wording of its own. Values are case-sensitive, and a # after a value belongs
// to the value. 4294967301 is 2^32 + 5: cut to 32 bits it would pass as volume 5, so the range has
// to be checked without wrapping.
INSTANTIATE_TEST_SUITE_P(
    BadLines, SettingsTextWithBadLines,
    ::testing::Values(
        TextWithBadLines{"LevelInCapitals",
                         std::string(Head) + "players=2\ncomputer=Hard\nvolume=4\n",
                         Choices(true, ComputerLevel::Normal, true, 4),
                         {"has 'computer=Hard' on line 3: computer is easy, normal, hard or expert"}},
        TextWithBadLines{
            "CommentAfterAValue",
            std::string(Head) + "players=2\ncomputer=hard # my pick\n",
            Choices(true, ComputerLevel::Normal, true, 10),
            {"has 'computer=hard # my pick' on line 3: computer is easy, normal, hard or expert"}},
        // A newer game of the same version may add keys: named, and the rest is read.
        TextWithBadLines{"UnknownKeys",
                         std::string(Head) + "level=hard\n=\ncolour=\ncomputer=hard\n",
                         Choices(false, ComputerLevel::Hard, true, 10),
                         {"has 'level=hard' on line 2: " + KnownKeys, "has '=' on line 3: " + KnownKeys,
                          "has 'colour=' on line 4: " + KnownKeys}},
        // A NUL byte ends nothing early: the whole value is judged.
        TextWithBadLines{
            "NulInAValue",
            "rinkvane-settings 1\ncomputer=hard\0junk\nplayers=2\n"s,
            Choices(true, ComputerLevel::Normal, true, 10),
            {"has 'computer=hard\\x00junk' on line 2: computer is easy, normal, hard or expert"}},
        TextWithBadLines{"NulAfterAValue",
                         "rinkvane-settings 1\nsound=off\0\nvolume=1\0\n"s,
                         Choices(false, ComputerLevel::Normal, true, 10),
                         {"has 'sound=off\\x00' on line 2: sound is on or off",
                          "has 'volume=1\\x00' on line 3: volume is a whole number from 0 to 10"}},
        TextWithBadLines{"NulInAKey",
                         "rinkvane-settings 1\nplayers\0=2\n"s,
                         Settings(),
                         {"has 'players\\x00=2' on line 2: " + KnownKeys}},
        // A bad value leaves the key as the lines before it set it.
        TextWithBadLines{"BadValueAfterAGoodOne",
                         std::string(Head) + "players=2\nplayers=3\nvolume=3\nvolume=11\n",
                         Choices(true, ComputerLevel::Normal, true, 3),
                         {"has 'players=3' on line 3: players is 1 or 2",
                          "has 'volume=11' on line 5: volume is a whole number from 0 to 10"}},
        TextWithBadLines{
            "EachKeysWrongValues",
            std::string(Head) +
                "players=\nsound=yes\nvolume=-1\nvolume=4294967301\nvolume=5 # quiet\nvolume 5\n",
            Settings(),
            {"has 'players=' on line 2: players is 1 or 2", "has 'sound=yes' on line 3: sound is on or off",
             "has 'volume=-1' on line 4: volume is a whole number from 0 to 10",
             "has 'volume=4294967301' on line 5: volume is a whole number from 0 to 10",
             "has 'volume=5 # quiet' on line 6: volume is a whole number from 0 to 10",
             "has 'volume 5' on line 7, which is no key=value"}}),
    [](const ::testing::TestParamInfo<TextWithBadLines>& info) { return info.param.name; });

// Goes through Format and Parse in memory. Both ends of the volume range are included, as the loop
// runs from 0 up to MaxVolume itself.
TEST(SettingsFile, WhatIsWrittenReadsBackForEveryChoice) {
    for (bool twoPlayers : {false, true})
        for (ComputerLevel level : {ComputerLevel::Easy, ComputerLevel::Normal, ComputerLevel::Hard})
            for (bool soundOn : {false, true})
                for (int volume = 0; volume <= Sound::MaxVolume; ++volume) {
                    // The rules follow the parity of the volume, volume 4 giving match and volume
                    // 7 open, so both rule sets meet each mix of players, level and sound without
                    // one more loop.
                    const Settings settings = Choices(twoPlayers, level, soundOn, volume,
                                                      volume % 2 == 0 ? RuleSet::Match : RuleSet::Open);
                    const std::string text = SettingsFile::Format(settings);
                    const SettingsFile::Parsed parsed = SettingsFile::Parse(text);
                    EXPECT_EQ(parsed.error, "") << text;
                    EXPECT_TRUE(parsed.settings == settings) << text;
                }
}

TEST(SettingsFile, WrittenTextIsTheDocumentedOne) {
    // All seven values differ from the defaults, so a key that Format left out or wrote from a
    // default would be noticed.
    const std::string text =
        SettingsFile::Format(Choices(true, ComputerLevel::Easy, false, 4, RuleSet::Open, false, true));
    // Searching backwards from position 0 can match only at the very start, so this says that the
    // version line comes first.
    EXPECT_EQ(text.rfind("rinkvane-settings 1\n", 0), 0u) << text;
    // The line feeds on both sides make each a whole line: "\nvolume=4\n" is not found in
    // "volume=40" or in a longer key. The order of the lines is left free.
    for (const char* line : {"\nplayers=2\n", "\ncomputer=easy\n", "\nsound=off\n", "\nvolume=4\n",
                             "\nrules=open\n", "\nfocus-pause=off\n", "\nfullscreen=on\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

struct PathCase {
    // Null stands for a variable that isn't set, as getenv gives it, and "" for one set to
    // nothing. The table expects the same path for both.
    const char* xdgConfigHome;
    const char* home;
    std::string expected;
};

TEST(SettingsFile, PathFollowsTheEnvironment) {
    // The first absolute folder wins: xdgConfigHome as it is, then home with .config added. If
    // neither is absolute the path is empty, which means there is nowhere to keep the file.
    const PathCase cases[] = {
        {"/x/conf", "/home/p", "/x/conf/rinkvane/settings"},
        {"/x/conf", nullptr, "/x/conf/rinkvane/settings"},
        {nullptr, "/home/p", "/home/p/.config/rinkvane/settings"},
        {"", "/home/p", "/home/p/.config/rinkvane/settings"},
        // A relative folder would change with the working folder: not a place to keep anything.
        {"conf", "/home/p", "/home/p/.config/rinkvane/settings"},
        {"conf", "home", ""},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    // A null pointer is printed as "(unset)", which tells it apart from an empty value when a row
    // fails.
    for (const PathCase& c : cases)
        EXPECT_EQ(SettingsFile::PathFrom(c.xdgConfigHome, c.home), c.expected)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(SettingsFile, MissingFileGivesTheDefaultsQuietly) {
    ScratchFolder scratch;
    // Starts with choices unlike the defaults, so the last check holds only if Load really
    // returned the defaults. The folder "none" is missing as well as the file in it.
    Settings loaded = Choices(true, ComputerLevel::Hard, false, 1);
    const Reports reports =
        CaptureReports([&] { loaded = SettingsFile::Load(scratch.Path("none/settings")); });
    EXPECT_EQ(reports.count, 0u) << reports.text;
    EXPECT_TRUE(loaded == Settings());
}

TEST(SettingsFile, UnusableFileGivesOneMessageAndTheDefaults) {
    ScratchFolder scratch;
    const std::string damaged = scratch.Path("damaged");
    ASSERT_TRUE(WriteFileBytes(damaged, "players=2\nvolume=2\n"));
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait forever. Load
    // has to find out what it is without getting stuck.
    const std::string fifo = scratch.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = scratch.Path("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string huge = scratch.Path("huge");
    // The content begins with a good version line, so the size alone can be the reason for
    // refusing it once the next step stretches it to 1 GiB.
    ASSERT_TRUE(WriteFileBytes(huge, "rinkvane-settings 1\n"));
    ASSERT_EQ(truncate(huge.c_str(), 1 << 30), 0); // sparse: costs nothing
    const std::string loop = scratch.Path("loop");
    // The link names itself, so following it can never arrive at a file.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    // Each reason is the middle of the message; the loop below adds the path before it and the
    // outcome after it. /dev/zero never ends, so a reader that ran on to the end of the data would
    // not come back.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {damaged, "has 'players=2' on line 1 where its first line, 'rinkvane-settings 1', should be"},
        {fifo, "is a FIFO, not a file"},
        {folder, "is a folder, not a file"},
        {huge, "is larger than the 65536 bytes such a file may hold"},
        {loop, "is a loop of symbolic links"},
        {"/dev/zero", "is a device, not a file"},
    };
    for (const auto& c : cases) {
        Settings loaded;
        const Reports reports = CaptureReports([&] { loaded = SettingsFile::Load(c.path); });
        EXPECT_EQ(reports.count, 1u) << c.path;
        // Compares the whole output, so a second message or a changed ending fails as surely as a
        // wrong reason.
        EXPECT_EQ(reports.text, "rinkvane: " + c.path + ": the settings file " + c.reason +
                                    "; the game starts with the default choices\n");
        EXPECT_TRUE(loaded == Settings()) << c.path;
    }
}

TEST(SettingsFile, BadLinesAreToldAFewAtATimeAndTheRestIsKept) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("settings");
    // The expected output is put together from these two pieces: each line told is told + what is
    // wrong + ignored, and the summary of the rest begins with told as well.
    const std::string told = "rinkvane: " + path + ": the settings file has ";
    const std::string ignored = "; that line is ignored\n";
    const struct {
        std::string text;
        std::string said;
    } cases[] = {
        {"rinkvane-settings 1\nplayers=2\nlevel=hard\n",
         told + "'level=hard' on line 3: " + KnownKeys + ignored},
        {"rinkvane-settings 1\nplayers=2\nsound=1\nsound=2\nsound=3\nsound=4\n",
         told + "'sound=1' on line 3: sound is on or off" + ignored + told +
             "'sound=2' on line 4: sound is on or off" + ignored + told +
             "'sound=3' on line 5: sound is on or off" + ignored + told +
             "1 more line the game cannot use; it is ignored as well\n"},
        {"rinkvane-settings 1\nplayers=2\n" + std::string(100, '\n') + std::string(40, '?') + "\nx\ny\nz\n",
         told + "'" + std::string(40, '?') + "' on line 103, which is no key=value" + ignored + told +
             "'x' on line 104, which is no key=value" + ignored + told +
             "'y' on line 105, which is no key=value" + ignored + told +
             "1 more line the game cannot use; it is ignored as well\n"},
        {"rinkvane-settings 1\nplayers=2\n" + std::string(4, 'k') + "\nk\nk\nk\nk\n",
         told + "'kkkk' on line 3, which is no key=value" + ignored + told +
             "'k' on line 4, which is no key=value" + ignored + told +
             "'k' on line 5, which is no key=value" + ignored + told +
             "2 more lines the game cannot use; they are ignored as well\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(path, c.text));
        Settings loaded;
        const Reports reports = CaptureReports([&] { loaded = SettingsFile::Load(path); });
        EXPECT_EQ(reports.text, c.said);
        EXPECT_TRUE(loaded == Choices(true, ComputerLevel::Normal, true, 10)) << c.text;
    }
}

/// Every name under `folder`, folders and what is in them, relative to it; links are
/// not followed.
std::set<std::string> Tree(const std::string& folder) {
    // A set makes the comparison independent of the order in which the file system lists the
    // names.
    std::set<std::string> names;
    std::error_code error;
    // With an error code the iterator doesn't throw. A folder that can't be opened gives the end
    // iterator at once, and so an empty set, the same as an empty folder. A failed step likewise
    // ends the walk early.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        names.insert(entry->path().lexically_relative(folder).string());
    // The names were made relative by comparing the text of the paths, without asking the disk, so
    // a symbolic link appears under its own name and not under its target's.
    return names;
}

/// What a save may change about a thing on the disk.
struct Look {
    // Holds what lstat or stat returned. It begins as a failure, so a Look that was never filled
    // compares as a missing thing.
    int result = -1;
    struct stat info = {};
    bool operator==(const Look& other) const {
        // The inode shows a file that was replaced, the link count a hard link that was split, and
        // the time in nanoseconds a rewrite of the same size. The access time is left out because
        // merely reading the file may change it.
        const struct stat &a = info, &b = other.info;
        // When both calls failed the rest is skipped, since a failed stat leaves nothing in the
        // structure to rely on.
        return result == other.result &&
               (result != 0 ||
                (a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_nlink == b.st_nlink &&
                 a.st_size == b.st_size && a.st_rdev == b.st_rdev && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
                 a.st_mtim.tv_nsec == b.st_mtim.tv_nsec));
    }
};

/// The thing at `path` itself, and what its links lead to.
std::pair<Look, Look> LookAt(const std::string& path) {
    Look link, target;
    // The two results differ for a link that leads nowhere or round in a loop: lstat succeeds and
    // stat fails. With nothing at the path both fail, and without a link both describe the same
    // thing.
    link.result = lstat(path.c_str(), &link.info);
    target.result = stat(path.c_str(), &target.info);
    return {link, target};
}

/// A socket bound at `path`, as a program serving on it leaves one.
void MakeSocket(const std::string& path) {
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Strictly less, to leave room for the NUL after the path. The copy below doesn't write one,
    // but the address was zeroed beforehand.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    EXPECT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing the socket doesn't remove its name: bind made an entry in the folder, and that stays
    // until it is unlinked.
    close(server);
}

/// A readable settings file at `path` with `mode`.
void MakeFile(const std::string& path, mode_t mode) {
    // These are the very bytes SettingsPath later expects in a file that Save had to leave alone,
    // so the two texts must change together. A failed ASSERT returns from this helper only; the
    // test that called it goes on.
    ASSERT_TRUE(WriteFileBytes(path, "rinkvane-settings 1\nvolume=3\n"));
    // The mode is set after writing because a read-only file could not be filled afterwards by an
    // ordinary user, and because chmod, unlike creating a file, isn't narrowed by the umask.
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

void MakeLink(const std::string& to, const std::string& path) {
    // The target comes first, as for symlink itself, and needn't exist. A relative one is resolved
    // from the folder the link is in, not from the working folder.
    ASSERT_EQ(symlink(to.c_str(), path.c_str()), 0) << path;
}

/// What stands at the settings path before a save, and what the save must do with it.
struct Standing {
    // Ends the test's name, so it must be unique in the table. Each row either names a place in
    // writtenAt or leaves it empty with mode 0, which is then not looked at; only in the second
    // case does refusal matter.
    const char* name;
    /// Puts it in the scratch folder `in`.
    void (*make)(const std::string& in);
    /// Where the choices land, in the scratch folder; empty when nothing may be written.
    const char* writtenAt;
    /// The mode of the file written.
    mode_t mode;
    /// What Save says, after "the settings file "; empty when it says nothing.
    std::string refusal;
    /// Whether Load says something of it.
    bool loadTells;
};

/// In place of a refusal: the words the reader has for what stands there.
const std::string AsTheReaderSays = "(as the reader says)";

// Each is made in a scratch folder holding the empty folders "rinkvane", "dotfiles" and
// "links"; the settings path is "rinkvane/settings".
const Standing Standings[] = {
    {"Nothing", [](const std::string&) {}, "rinkvane/settings", 0600, "", false},
    // A person let others read their file: it stays so.
    {"RegularFile", [](const std::string& in) { MakeFile(in + "/rinkvane/settings", 0640); },
     "rinkvane/settings", 0640, "", false},
    // Even for root, who may write anything: the mode bits are the player's word.
    {"ReadOnlyFile", [](const std::string& in) { MakeFile(in + "/rinkvane/settings", 0444); }, "", 0,
     "is read-only (mode 0444)", false},
    {"HardLinkedFile",
     [](const std::string& in) {
         // Both names lead to one inode. Renaming a new file over the settings path would leave
         // the other name with the old choices, which is why Save refuses.
         MakeFile(in + "/dotfiles/settings", 0600);
         ASSERT_EQ(link((in + "/dotfiles/settings").c_str(), (in + "/rinkvane/settings").c_str()), 0);
     },
     "", 0, "has 2 hard links, which writing it anew would split", false},
    {"LinkToAFile",
     [](const std::string& in) {
         MakeFile(in + "/dotfiles/rinkvane", 0644);
         MakeLink(in + "/dotfiles/rinkvane", in + "/rinkvane/settings");
     },
     "dotfiles/rinkvane", 0644, "", false},
    {"ChainOfRelativeLinks",
     [](const std::string& in) {
         // Each link is followed from its own folder: rinkvane/settings leads to links/second, and
         // that to dotfiles/rinkvane. Resolving both from one starting folder would go wrong if
         // they lay at different depths, so the path has to be worked out link by link.
         MakeFile(in + "/dotfiles/rinkvane", 0664);
         MakeLink("../dotfiles/rinkvane", in + "/links/second");
         MakeLink("../links/second", in + "/rinkvane/settings");
     },
     "dotfiles/rinkvane", 0664, "", false},
    {"LinkToAReadOnlyFile",
     [](const std::string& in) {
         // The mode that counts is that of the file at the end of the link, not that of the link.
         MakeFile(in + "/dotfiles/rinkvane", 0400);
         MakeLink(in + "/dotfiles/rinkvane", in + "/rinkvane/settings");
     },
     "", 0, "is read-only (mode 0400)", false},
    // The file is made where the link says, in folders made for it when missing.
    {"DanglingLink",
     [](const std::string& in) { MakeLink(in + "/dotfiles/rinkvane", in + "/rinkvane/settings"); },
     "dotfiles/rinkvane", 0600, "", false},
    {"DanglingLinkIntoMissingFolders",
     [](const std::string& in) { MakeLink("../mine/rinkvane/kept", in + "/rinkvane/settings"); },
     "mine/rinkvane/kept", 0600, "", false},
    // The player's way to have nothing remembered: nothing read, written or said.
    {"LinkToTheNullDevice", [](const std::string& in) { MakeLink("/dev/null", in + "/rinkvane/settings"); },
     "", 0, "", false},
    {"LinkToAnotherDevice", [](const std::string& in) { MakeLink("/dev/zero", in + "/rinkvane/settings"); },
     "", 0, "is a device, not a file", true},
    {"LinkToAFifo",
     [](const std::string& in) {
         // The FIFO has neither reader nor writer, so Load and Save must both recognise it without
         // a blocking open.
         ASSERT_EQ(mkfifo((in + "/links/fifo").c_str(), 0600), 0);
         MakeLink(in + "/links/fifo", in + "/rinkvane/settings");
     },
     "", 0, "is a FIFO, not a file", true},
    {"LinkToAFolder", [](const std::string& in) { MakeLink(in + "/dotfiles", in + "/rinkvane/settings"); },
     "", 0, "is a folder, not a file", true},
    {"Folder", [](const std::string& in) { ASSERT_EQ(mkdir((in + "/rinkvane/settings").c_str(), 0700), 0); },
     "", 0, "is a folder, not a file", true},
    {"LoopOfLinks",
     [](const std::string& in) {
         // This link is made first and leads nowhere until the next line closes the loop. After
         // that each leads to the other.
         MakeLink(in + "/rinkvane/settings", in + "/links/back");
         MakeLink(in + "/links/back", in + "/rinkvane/settings");
     },
     "", 0, "is a loop of symbolic links", true},
    {"LinkToASocket",
     [](const std::string& in) {
         // The scratch folder's path has to be short enough for a socket address, or MakeSocket
         // fails its length check.
         MakeSocket(in + "/links/socket");
         MakeLink(in + "/links/socket", in + "/rinkvane/settings");
     },
     "", 0, AsTheReaderSays, true},
};

class SettingsPath : public ::testing::TestWithParam<Standing> {};

// Takes a picture of the folder and of the settings path, runs Load and then Save, and compares. A
// row with writtenAt must have the new choices there and no message; any other row must be left
// untouched. In both cases the list of names at the end must be exactly the expected one.
TEST_P(SettingsPath, SaveWritesOnlyARegularFileAndSaysWhyNot) {
    const Standing& c = GetParam();
    ScratchFolder scratch;
    for (const char* folder : {"rinkvane", "dotfiles", "links"})
        ASSERT_EQ(mkdir(scratch.Path(folder).c_str(), 0700), 0);
    const std::string path = scratch.Path("rinkvane/settings");
    c.make(scratch.Folder());
    // Taken after the row has set its scene and before Load, so the later comparisons cover
    // loading as well as saving.
    const std::set<std::string> before = Tree(scratch.Folder());
    const auto looked = LookAt(path);

    const Reports loading = CaptureReports([&] { SettingsFile::Load(path); });
    EXPECT_EQ(loading.count, c.loadTells ? 1u : 0u) << loading.text;

    // Differs from the defaults and from the volume=3 that MakeFile writes, so an old file can't
    // be mistaken for a saved one.
    const Settings chosen = Choices(true, ComputerLevel::Hard, false, 2);
    bool saved = false;
    const Reports saving = CaptureReports([&] { saved = SettingsFile::Save(path, chosen); });
    // Begins with what was there. When something is written, its path and each folder above it are
    // added: mine/rinkvane/kept adds that, mine/rinkvane and mine. Names already in the set change
    // nothing.
    std::set<std::string> expected = before;
    if (c.writtenAt[0] != '\0') {
        EXPECT_TRUE(saved);
        EXPECT_EQ(saving.text, "");
        const std::string written = scratch.Path(c.writtenAt);
        EXPECT_EQ(ReadFileBytes(written), SettingsFile::Format(chosen));
        struct stat info;
        ASSERT_EQ(stat(written.c_str(), &info), 0);
        // The mask takes in the set-id and sticky bits too. A file that existed keeps its mode,
        // and a new one gets 0600.
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        // A link stays the very same link.
        struct stat now;
        ASSERT_EQ(lstat(path.c_str(), &now), 0);
        // The first look comes from lstat, so it describes the link itself. If nothing stood there
        // its result is -1 and there was no link.
        const bool wasLink = looked.first.result == 0 && S_ISLNK(looked.first.info.st_mode);
        EXPECT_EQ(S_ISLNK(now.st_mode), wasLink);
        if (wasLink) {
            // The same inode shows that the rename happened at the link's target. Renaming onto
            // the settings path would have put a regular file in the link's place.
            EXPECT_EQ(now.st_ino, looked.first.info.st_ino);
        }
        // The file and the folders made for it, and no temporary file anywhere.
        for (std::filesystem::path part = c.writtenAt; !part.empty(); part = part.parent_path())
            expected.insert(part.string());
    } else {
        // With no refusal to give, Save still reports success though nothing was written: that is
        // the link to the null device.
        EXPECT_EQ(saved, c.refusal.empty());
        std::string said = c.refusal;
        if (said == AsTheReaderSays) {
            std::string bytes;
            // Asks the same reader for its words, so the expected message follows the reader's
            // wording. Only the problem is used, not the bytes.
            said = ReadWholeFile(path.c_str(), SettingsFile::MaxFileBytes, bytes).problem;
        }
        EXPECT_EQ(saving.text, said.empty() ? ""
                                            : "rinkvane: " + path + ": the settings file " + said +
                                                  "; the choices of this run are not remembered\n");
        // Left exactly as it was: the link, and what it leads to.
        EXPECT_TRUE(LookAt(path) == looked);
        struct stat info;
        // Using lstat limits this to a regular file at the path itself, here the read-only and the
        // hard-linked one. Reading through to a FIFO could hang the test.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            EXPECT_EQ(ReadFileBytes(path), "rinkvane-settings 1\nvolume=3\n");
        }
    }
    EXPECT_EQ(Tree(scratch.Folder()), expected);
}

INSTANTIATE_TEST_SUITE_P(WhatStandsThere, SettingsPath, ::testing::ValuesIn(Standings),
                         [](const ::testing::TestParamInfo<Standing>& info) { return info.param.name; });

TEST(SettingsFile, SaveMakesPrivateFolders) {
    ScratchFolder scratch;
    // Neither folder exists yet, so Save has to make both levels before it can write.
    const std::string path = scratch.Path("config/rinkvane/settings");
    const Settings chosen = Choices(true, ComputerLevel::Easy, false, 2);
    const Reports reports = CaptureReports([&] { EXPECT_TRUE(SettingsFile::Save(path, chosen)); });
    EXPECT_EQ(reports.count, 0u) << reports.text;
    for (const char* folder : {"config", "config/rinkvane"}) {
        struct stat info;
        ASSERT_EQ(stat(scratch.Path(folder).c_str(), &info), 0) << folder;
        // Nobody but the owner may enter, at either level: a folder made on the way is as private
        // as the last one.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(Tree(scratch.Folder()),
              (std::set<std::string>{"config", "config/rinkvane", "config/rinkvane/settings"}));
    EXPECT_TRUE(SettingsFile::Load(path) == chosen);
}

TEST(SettingsFile, SaveReplacesTheFileWholeByRenaming) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("settings");
    // It has no version line, so Load would refuse it; Save has to replace it all the same. Its
    // length matters too: writing over it in place without cutting it would leave old bytes at the
    // end.
    const std::string old = "# an old file, longer than the new one will be " + std::string(500, '#');
    ASSERT_TRUE(WriteFileBytes(path, old));
    // A reader that opened the old file keeps reading the old file: a new one took its
    // name, and it was never rewritten in place.
    const int reader = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(SettingsFile::Save(path, Choices(false, ComputerLevel::Hard, true, 9)));
    // One byte longer than the old text, so a read that returns exactly the old size also shows
    // that the file ends there.
    std::string kept(old.size() + 1, '\0');
    EXPECT_EQ(pread(reader, &kept[0], kept.size(), 0), static_cast<ssize_t>(old.size()));
    close(reader);
    // Drops the spare byte, which would otherwise make the comparison fail.
    kept.resize(old.size());
    EXPECT_EQ(kept, old);
    EXPECT_EQ(Tree(scratch.Folder()), std::set<std::string>{"settings"});
    EXPECT_TRUE(SettingsFile::Load(path) == Choices(false, ComputerLevel::Hard, true, 9));
}

TEST(SettingsFile, SaveAsRootLeavesAPlayersFileTheirs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another user";
    ScratchFolder scratch;
    const std::string path = scratch.Path("settings");
    MakeFile(path, 0640);
    // Comes after MakeFile, which needs the file to be the caller's own. From here on it belongs
    // to a user and a group other than root's.
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(SettingsFile::Save(path, Choices(true, ComputerLevel::Easy, true, 1)));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The rename puts a new file under the name, and a file made by root belongs to root. Unless
    // Save hands it over, the player could no longer change their own settings.
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(SettingsFile::Load(path) == Choices(true, ComputerLevel::Easy, true, 1));
}

/// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    // _exit and not exit, so the child neither runs the test program's exit handlers nor flushes
    // its copy of buffered output a second time.
    if (child == 0)
        _exit(0);
    // Waiting matters: until the parent collects it, an ended child keeps its process id, and a
    // check for that id would still find a process.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(SettingsFile, SaveRemovesOnlyTheTemporariesOfWritersThatAreGone) {
    ScratchFolder scratch;
    const std::string gone = std::to_string(EndedProcess());
    // The test's own id, which is certainly running while Save looks for leftovers.
    const std::string running = std::to_string(getpid());
    // The shape that is removed: the file's name, the id of an ended process and six letters or
    // digits, joined by dots.
    const std::vector<std::string> left = {"settings." + gone + ".a1B2c3", "settings." + gone + ".ZZZZZZ"};
    // Each name breaks one condition: a live process, five characters at the end, something after
    // the six, a leading zero in the id, a hyphen among the six, no id at all, the settings file
    // itself, another file's name, and a hyphen where the first dot should be.
    const std::vector<std::string> kept = {// Being written by a run that has not ended.
                                           "settings." + running + ".a1B2c3",
                                           // Not of the shape the game makes, or for another file.
                                           "settings." + gone + ".a1B2c", "settings." + gone + ".a1B2c3.old",
                                           "settings.0" + gone + ".a1B2c3", "settings." + gone + ".a1-2c3",
                                           "settings.a1B2c3", "settings", "other." + gone + ".a1B2c3",
                                           "settings-" + gone + ".a1B2c3"};
    for (const std::string& name : left)
        ASSERT_TRUE(WriteFileBytes(scratch.Path(name), "rinkvane-settings 1\n"));
    for (const std::string& name : kept)
        ASSERT_TRUE(WriteFileBytes(scratch.Path(name), "rinkvane-settings 1\n"));
    // Only files are removed.
    const std::string folder = "settings." + gone + ".f0lder";
    ASSERT_EQ(mkdir(scratch.Path(folder).c_str(), 0700), 0);
    const std::string link = "settings." + gone + ".l1nk00";
    MakeLink(scratch.Path(kept[0]), scratch.Path(link));
    const Reports reports =
        CaptureReports([&] { EXPECT_TRUE(SettingsFile::Save(scratch.Path("settings"), Settings())); });
    EXPECT_EQ(reports.text, "");
    // The names in left are not expected, so both must be gone. The settings file is among the
    // kept names, as Save puts a new one in its place.
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert(folder);
    expected.insert(link);
    EXPECT_EQ(Tree(scratch.Folder()), expected);
}

TEST(SettingsFile, PathTooLongMakesNoFolder) {
    ScratchFolder scratch;
    std::string deep = scratch.Folder();
    // PATH_MAX counts the ending NUL, so a path that reaches it is already too long. Each part of
    // 200 characters stays within NAME_MAX, which makes the length of the whole the only trouble.
    while (deep.size() < PATH_MAX)
        deep += "/" + std::string(200, 'd');
    // Three limits are met one by one: the whole path, one folder's name, and the temporary's
    // name. The last file name has NAME_MAX - 2 characters, and a temporary adds at least 9: two
    // dots, one digit or more of the process id and six characters.
    const std::string cases[] = {
        deep + "/rinkvane/settings",
        scratch.Path(std::string(NAME_MAX + 1, 'n') + "/rinkvane/settings"),
        // The file's name fits, its temporary's does not.
        scratch.Path("rinkvane/" + std::string(NAME_MAX - 2, 's')),
    };
    for (const std::string& path : cases) {
        bool saved = true;
        const Reports reports = CaptureReports([&] { saved = SettingsFile::Save(path, Settings()); });
        EXPECT_FALSE(saved);
        EXPECT_EQ(reports.count, 1u);
        EXPECT_NE(
            reports.text.find(": the settings file cannot be written (File name too long); the choices of "
                              "this run are not remembered\n"),
            std::string::npos)
            << reports.text;
        // Empty means that the length was judged before the first folder was made, or that what
        // was made is gone again. The size is printed because the path itself is thousands of
        // characters long in the first case.
        EXPECT_TRUE(Tree(scratch.Folder()).empty()) << path.size();
    }
}

TEST(SettingsFile, WriteThatCannotFinishLeavesWhatWasThere) {
    ScratchFolder scratch;
    const std::string old = scratch.Path("rinkvane/settings");
    ASSERT_EQ(mkdir(scratch.Path("rinkvane").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileBytes(old, "rinkvane-settings 1\n"));
    const std::set<std::string> before = Tree(scratch.Folder());
    // A file-size limit fails the write as a full disk does, root's too.
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that Save can handle.
    const auto handler = signal(SIGXFSZ, SIG_IGN);
    // The first path has a file to preserve, the second needs two new folders that must be removed
    // again.
    for (const std::string& path : {old, scratch.Path("new/rinkvane/settings")}) {
        bool saved = true;
        // The message meets the limit as well: only its count is sure.
        const Reports reports = CaptureReports([&] {
            rlimit small = limit;
            // The version line alone is 20 bytes, so no settings text fits in 16. Only the soft
            // limit is lowered; with the hard limit kept, an ordinary user may raise it again.
            small.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &small);
            saved = SettingsFile::Save(path, Settings());
            // Put back inside the captured call, so that nothing after Save is held to 16 bytes.
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_FALSE(saved) << path;
        EXPECT_EQ(reports.count, 1u) << path;
        // No temporary file, and the folders made for the file are gone again.
        EXPECT_EQ(Tree(scratch.Folder()), before) << path;
    }
    signal(SIGXFSZ, handler);
    // The failed write went to a temporary file and not to this one, so its old content is still
    // whole.
    EXPECT_EQ(ReadFileBytes(old), "rinkvane-settings 1\n");
}

TEST(SettingsFile, WhatCannotBeWrittenGivesOneMessageAndLeavesNoFile) {
    ScratchFolder scratch;
    // Expects exactly one message with the system's words for the error in brackets, and a false
    // result.
    const auto expectRefused = [](const std::string& path, const std::string& reason) {
        bool saved = true;
        const Reports reports = CaptureReports([&] { saved = SettingsFile::Save(path, Settings()); });
        EXPECT_FALSE(saved) << path;
        EXPECT_EQ(reports.count, 1u) << path;
        EXPECT_EQ(reports.text, "rinkvane: " + path + ": the settings file cannot be written (" + reason +
                                    "); the choices of this run are not remembered\n");
    };
    // A file where a folder should be.
    ASSERT_TRUE(WriteFileBytes(scratch.Path("plain"), "x"));
    // The path goes through a regular file as if it were a folder, which fails for root as well,
    // so this part comes before the skip.
    expectRefused(scratch.Path("plain/rinkvane/settings"), "Not a directory");
    EXPECT_EQ(Tree(scratch.Folder()), std::set<std::string>{"plain"});
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    const std::string locked = scratch.Path("locked");
    // The owner may list and enter the folder but not add to it. That refuses the temporary file
    // in the first call below and the new folder in the second, while Tree can still look inside
    // afterwards.
    ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
    expectRefused(locked + "/settings", "Permission denied");
    expectRefused(locked + "/rinkvane/settings", "Permission denied");
    EXPECT_TRUE(Tree(locked).empty());
}

} // namespace
