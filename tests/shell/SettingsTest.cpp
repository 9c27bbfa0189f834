// The remembered choices' file: what a text reads as, where the file is, and how it is
// read and written on a real file system.

#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Files.h"
#include "Reports.h"
#include "ScratchFolder.h"
#include "Settings.h"

namespace {

Settings Choices(bool twoPlayers, ComputerLevel level, bool soundOn, int volume,
                 RuleSet rules = RuleSet::Match) {
    Settings settings;
    settings.twoPlayers = twoPlayers;
    settings.computerLevel = level;
    settings.soundOn = soundOn;
    settings.volume = volume;
    settings.rules = rules;
    return settings;
}

struct GoodText {
    const char* name;
    std::string text;
    Settings expected;
};

class SettingsText : public ::testing::TestWithParam<GoodText> {};

TEST_P(SettingsText, ReadsAsItSays) {
    const SettingsFile::Parsed parsed = SettingsFile::Parse(GetParam().text);
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.settings == GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Good, SettingsText,
    ::testing::Values(
        GoodText{"Full", "rinkvane-settings 1\nplayers=2\ncomputer=hard\nsound=off\nvolume=3\n",
                 Choices(true, ComputerLevel::Hard, false, 3)},
        // A file from before the rules were a choice plays match rules, as a new player does.
        GoodText{"OnlyTheVersion", "rinkvane-settings 1\n", Settings()},
        GoodText{"OpenRules", "rinkvane-settings 1\nrules=open\nvolume=3\n",
                 Choices(false, ComputerLevel::Normal, true, 3, RuleSet::Open)},
        GoodText{"NoLastLineFeed", "rinkvane-settings 1\nvolume=0",
                 Choices(false, ComputerLevel::Normal, true, 0)},
        // A person's editor may leave these.
        GoodText{
            "CommentsBlanksSpacesAndCrLf",
            "# mine\r\n\r\n  rinkvane-settings 1 \r\n\t# quieter\r\n volume = 7 \r\n\r\ncomputer=easy\r\n",
            Choices(false, ComputerLevel::Easy, true, 7)},
        GoodText{"AnyOrderTheLastOfTwoWins",
                 "rinkvane-settings 1\nsound=off\nplayers=2\nplayers=1\nsound=on\n", Settings()},
        // A newer game of the same version may add keys; their values are its own.
        GoodText{"UnknownKeysIgnored", "rinkvane-settings 1\nlights=1011\n=\ncolour=\ncomputer=hard\n",
                 Choices(false, ComputerLevel::Hard, true, 10)},
        GoodText{"LoudestAndSilent", "rinkvane-settings 1\nvolume=10\nvolume=00\n",
                 Choices(false, ComputerLevel::Normal, true, 0)}),
    [](const ::testing::TestParamInfo<GoodText>& info) { return info.param.name; });

struct BadText {
    const char* name;
    std::string text;
    /// The reason, after "the settings file ".
    std::string error;
};

class DamagedSettingsText : public ::testing::TestWithParam<BadText> {};

TEST_P(DamagedSettingsText, GivesTheDefaultsAndSaysWhy) {
    const SettingsFile::Parsed parsed = SettingsFile::Parse(GetParam().text);
    EXPECT_EQ(parsed.error, GetParam().error);
    // Nothing of a damaged file is taken, the good lines before the damage neither.
    EXPECT_TRUE(parsed.settings == Settings());
}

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
        BadText{"FutureVersion", "rinkvane-settings 2\nplayers=2\n",
                "is of a newer game's version ('rinkvane-settings 2' on line 1); this one reads version 1"},
        BadText{
            "FutureVersionPastCounting", "rinkvane-settings 99999999999999999999999\n",
            // A long line is cut short in the message.
            "is of a newer game's version ('rinkvane-settings 9999999999999999999999...' on line 1); this "
            "one reads version 1"},
        BadText{"NoEquals", "rinkvane-settings 1\nplayers=2\n\nvolume 5\n",
                "has 'volume 5' on line 4, which is no key=value"},
        BadText{"PlayersThree", "rinkvane-settings 1\nplayers=3\n",
                "has 'players=3' on line 2: players is 1 or 2"},
        BadText{"PlayersEmpty", "rinkvane-settings 1\nplayers=\n",
                "has 'players=' on line 2: players is 1 or 2"},
        BadText{"LevelUnknown", "rinkvane-settings 1\ncomputer=Hard\n",
                "has 'computer=Hard' on line 2: computer is easy, normal or hard"},
        BadText{"SoundYes", "rinkvane-settings 1\nsound=yes\n",
                "has 'sound=yes' on line 2: sound is on or off"},
        BadText{"VolumeOverTheTop", "rinkvane-settings 1\nvolume=11\n",
                "has 'volume=11' on line 2: volume is a whole number from 0 to 10"},
        BadText{"VolumeNegative", "rinkvane-settings 1\nvolume=-1\n",
                "has 'volume=-1' on line 2: volume is a whole number from 0 to 10"},
        BadText{"VolumeHuge", "rinkvane-settings 1\nvolume=4294967301\n",
                "has 'volume=4294967301' on line 2: volume is a whole number from 0 to 10"},
        BadText{"VolumeWithComment", "rinkvane-settings 1\nvolume=5 # quiet\n",
                "has 'volume=5 # quiet' on line 2: volume is a whole number from 0 to 10"},
        // Bytes that are no text are shown safely in the message.
        BadText{"Binary",
                std::string("\x7f"
                            "ELF\x01\x00\x1b[2J",
                            10),
                "has '\\x7fELF\\x01\\x00\\x1b[2J' on line 1 where its first line, 'rinkvane-settings 1', "
                "should be"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return info.param.name; });

TEST(SettingsFile, WhatIsWrittenReadsBackForEveryChoice) {
    for (bool twoPlayers : {false, true})
        for (ComputerLevel level : {ComputerLevel::Easy, ComputerLevel::Normal, ComputerLevel::Hard})
            for (bool soundOn : {false, true})
                for (int volume = 0; volume <= Sound::MaxVolume; ++volume) {
                    const Settings settings = Choices(twoPlayers, level, soundOn, volume,
                                                      volume % 2 == 0 ? RuleSet::Match : RuleSet::Open);
                    const std::string text = SettingsFile::Format(settings);
                    const SettingsFile::Parsed parsed = SettingsFile::Parse(text);
                    EXPECT_EQ(parsed.error, "") << text;
                    EXPECT_TRUE(parsed.settings == settings) << text;
                }
}

TEST(SettingsFile, WrittenTextIsTheDocumentedOne) {
    const std::string text =
        SettingsFile::Format(Choices(true, ComputerLevel::Easy, false, 4, RuleSet::Open));
    EXPECT_EQ(text.rfind("rinkvane-settings 1\n", 0), 0u) << text;
    for (const char* line :
         {"\nplayers=2\n", "\ncomputer=easy\n", "\nsound=off\n", "\nvolume=4\n", "\nrules=open\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

struct PathCase {
    const char* xdgConfigHome;
    const char* home;
    std::string expected;
};

TEST(SettingsFile, PathFollowsTheEnvironment) {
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
    for (const PathCase& c : cases)
        EXPECT_EQ(SettingsFile::PathFrom(c.xdgConfigHome, c.home), c.expected)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

TEST(SettingsFile, MissingFileGivesTheDefaultsQuietly) {
    ScratchFolder scratch;
    Settings loaded = Choices(true, ComputerLevel::Hard, false, 1);
    const Reports reports =
        CaptureReports([&] { loaded = SettingsFile::Load(scratch.Path("none/settings")); });
    EXPECT_EQ(reports.count, 0u) << reports.text;
    EXPECT_TRUE(loaded == Settings());
}

TEST(SettingsFile, UnusableFileGivesOneMessageAndTheDefaults) {
    ScratchFolder scratch;
    const std::string damaged = scratch.Path("damaged");
    ASSERT_TRUE(WriteFileBytes(damaged, "rinkvane-settings 1\nplayers=2\nvolume=12\n"));
    const std::string fifo = scratch.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = scratch.Path("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string huge = scratch.Path("huge");
    ASSERT_TRUE(WriteFileBytes(huge, "rinkvane-settings 1\n"));
    ASSERT_EQ(truncate(huge.c_str(), 1 << 30), 0); // sparse: costs nothing
    const std::string loop = scratch.Path("loop");
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {damaged, "has 'volume=12' on line 3: volume is a whole number from 0 to 10"},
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
        EXPECT_EQ(reports.text, "rinkvane: " + c.path + ": the settings file " + c.reason +
                                    "; the game starts with the default choices\n");
        EXPECT_TRUE(loaded == Settings()) << c.path;
    }
}

TEST(SettingsFile, SaveMakesPrivateFoldersAndLeavesOnlyTheFile) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("config/rinkvane/settings");
    const Settings chosen = Choices(true, ComputerLevel::Easy, false, 2);
    const Reports reports = CaptureReports([&] { EXPECT_TRUE(SettingsFile::Save(path, chosen)); });
    EXPECT_EQ(reports.count, 0u) << reports.text;
    for (const char* folder : {"config", "config/rinkvane"}) {
        struct stat info;
        ASSERT_EQ(stat(scratch.Path(folder).c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(FolderEntries(scratch.Path("config/rinkvane")), std::vector<std::string>{"settings"});
    EXPECT_EQ(ReadFileBytes(path), SettingsFile::Format(chosen));
    EXPECT_TRUE(SettingsFile::Load(path) == chosen);
}

TEST(SettingsFile, SaveReplacesTheFileWholeByRenaming) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("settings");
    const std::string old = "# an old file, longer than the new one will be " + std::string(500, '#');
    ASSERT_TRUE(WriteFileBytes(path, old));
    // A reader that opened the old file keeps reading the old file: a new one took its
    // name, and it was never rewritten in place.
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const std::string keptOpen = scratch.Path("old");
    ASSERT_EQ(link(path.c_str(), keptOpen.c_str()), 0);
    ASSERT_TRUE(SettingsFile::Save(path, Choices(false, ComputerLevel::Hard, true, 9)));
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFileBytes(keptOpen), old);
    EXPECT_EQ(FolderEntries(scratch.Folder()).size(), 2u);
    EXPECT_TRUE(SettingsFile::Load(path) == Choices(false, ComputerLevel::Hard, true, 9));
}

TEST(SettingsFile, SaveThroughALinkWritesWhereItPoints) {
    ScratchFolder scratch;
    ASSERT_EQ(mkdir(scratch.Path("dotfiles").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(scratch.Path("rinkvane").c_str(), 0700), 0);
    const std::string target = scratch.Path("dotfiles/rinkvane-settings");
    const std::string link = scratch.Path("rinkvane/settings");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(SettingsFile::Save(link, Choices(true, ComputerLevel::Normal, true, 5)));
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_TRUE(SettingsFile::Load(target) == Choices(true, ComputerLevel::Normal, true, 5));
    EXPECT_EQ(FolderEntries(scratch.Path("dotfiles")), std::vector<std::string>{"rinkvane-settings"});
}

TEST(SettingsFile, WhatCannotBeWrittenGivesOneMessageAndLeavesNoFile) {
    ScratchFolder scratch;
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
    expectRefused(scratch.Path("plain/rinkvane/settings"), "Not a directory");
    // A folder where the file should be, with something in it.
    ASSERT_EQ(mkdir(scratch.Path("rinkvane").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(scratch.Path("rinkvane/settings").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileBytes(scratch.Path("rinkvane/settings/kept"), "x"));
    expectRefused(scratch.Path("rinkvane/settings"), "Is a directory");
    EXPECT_EQ(FolderEntries(scratch.Path("rinkvane")), std::vector<std::string>{"settings"});
    EXPECT_EQ(ReadFileBytes(scratch.Path("rinkvane/settings/kept")), "x");
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    const std::string locked = scratch.Path("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
    expectRefused(locked + "/settings", "Permission denied");
    EXPECT_TRUE(FolderEntries(locked).empty());
}

} // namespace
