// The choices a player makes are there on the next start: chosen with the keys in a
// live game, or with an option; a damaged settings file, a run that must not remember
// (--no-settings, demos, headless runs), and a settings folder that cannot be written.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Files.h"
#include "GameRun.h"
#include "Settings.h"
#include "Wav.h"

namespace {

class RememberedChoices : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        game.SetConfigHome(ConfigHome());
    }

    std::string ConfigHome() const { return game.Path("config"); }
    std::string SettingsPath() const { return game.Path("config/rinkvane/settings"); }

    /// Puts `text` where the game reads its settings.
    void WriteSettings(const std::string& text) {
        MakeSettingsFolder();
        ASSERT_TRUE(WriteFileBytes(SettingsPath(), text));
    }
    void MakeSettingsFolder() {
        mkdir(ConfigHome().c_str(), 0700);
        mkdir(game.Path("config/rinkvane").c_str(), 0700);
    }

    /// Names in the settings folder: the file alone, once a run wrote it, and never
    /// a temporary file left behind.
    std::vector<std::string> SettingsFolder() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(game.Path("config/rinkvane").c_str())) {
            while (const dirent* entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    /// Runs a few frames with a trace and returns its first and last lines.
    void RunTraced(std::vector<std::string> args, nlohmann::json& first, nlohmann::json& last) {
        const std::vector<std::string> traced = {"--frames", "3", "--trace", game.Path("trace.jsonl")};
        args.insert(args.end(), traced.begin(), traced.end());
        ASSERT_EQ(game.Run(args), 0) << game.Stderr();
        const std::vector<nlohmann::json> trace = game.ReadTraceWithoutRate("trace.jsonl");
        ASSERT_EQ(trace.size(), 3u);
        first = trace.front();
        last = trace.back();
    }

    /// Starts the game live and waits for its window, focused.
    std::string StartLive() {
        game.Start({"--fps", "60", "--trace", game.Path("live.jsonl")});
        const unsigned long window = game.FindWindow();
        EXPECT_NE(window, 0u) << game.Stderr();
        const std::string id = std::to_string(window);
        EXPECT_TRUE(GameRun::Xdotool("windowfocus --sync " + id));
        EXPECT_TRUE(GameRun::Xdotool("mousemove --window " + id + " 400 400"));
        return id;
    }

    /// Waits until the live run's last traced tick satisfies `done`; false after three minutes.
    bool WaitForLive(const std::function<bool(const nlohmann::json&)>& done) {
        return game.WaitForLastLine("live.jsonl", done);
    }

    static ino_t Inode(const std::string& path) {
        struct stat info;
        return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    GameRun game;
};

/// The start menu's choices and full screen, remembered; the next run starts full screen,
/// its demo says so, and the demo's replay starts so too.
TEST_F(RememberedChoices, TheStartMenusChoicesAndFullScreenAreThereOnTheNextStart) {
    StartLive();
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["menuShown"].get<bool>(); }));
    // The level on to hard, two players, then past the level (not used now) to the
    // rules, open; the volume one step down; full screen; Start.
    ASSERT_TRUE(GameRun::Xdotool("key Down Right"));
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["computer"] == "hard"; }));
    ASSERT_TRUE(GameRun::Xdotool("key Up Right"));
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["playerCount"] == 2; }));
    ASSERT_TRUE(GameRun::Xdotool("key Down Left"));
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["rules"] == "open"; }));
    ASSERT_TRUE(GameRun::Xdotool("key Down Left f"));
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["fullscreen"].get<bool>(); }));
    ASSERT_TRUE(GameRun::Xdotool("key Down Return"));
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["gameStarted"].get<bool>(); }));
    ASSERT_TRUE(GameRun::Xdotool("key Escape"));
    ASSERT_EQ(game.Wait(300), 0) << game.Stderr();
    Settings expected;
    expected.twoPlayers = true;
    expected.computerLevel = ComputerLevel::Hard;
    expected.rules = RuleSet::Open;
    expected.volume = Sound::MaxVolume - 1;
    expected.fullscreen = true;
    EXPECT_EQ(ReadFileBytes(SettingsPath()), SettingsFile::Format(expected));

    const std::string demo = game.Path("full.demo");
    game.Start({"--fps", "60", "--trace", game.Path("again.jsonl"), "--record", demo});
    const unsigned long window = game.FindWindow();
    ASSERT_NE(window, 0u) << game.Stderr();
    ASSERT_TRUE(game.WaitForLastLine("again.jsonl", [](const nlohmann::json& l) {
        return l["fullscreen"].get<bool>() && l["menuShown"].get<bool>() && l["playerCount"] == 2;
    }));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(GameRun::WindowGeometry(window, x, y, width, height));
    EXPECT_EQ(width, 1280) << "the test display's size";
    EXPECT_EQ(height, 1024);
    GameRun::CloseWindow(window);
    ASSERT_EQ(game.Wait(300), 0) << game.Stderr();
    const std::string text = ReadFileBytes(demo);
    EXPECT_EQ(
        text.substr(0, text.find('\n')),
        "rinkvane-demo 9 players=2 computer=hard sound=on volume=9 rules=open focus-pause=on fullscreen=on "
        "network=off");
    nlohmann::json first, last;
    RunTraced({"--headless", "--play", demo}, first, last);
    EXPECT_TRUE(first["fullscreen"].get<bool>());
    EXPECT_TRUE(first["menuShown"].get<bool>());
}

TEST_F(RememberedChoices, KeysChosenInPlayAreThereOnTheNextStart) {
    // With nothing remembered yet the game starts as it always has.
    StartLive();
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["computer"] == "normal"; }));
    // D: normal to hard. K: sound off. -: one step quieter.
    ASSERT_TRUE(GameRun::Xdotool("key d"));
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["computer"] == "hard"; }));
    ASSERT_TRUE(GameRun::Xdotool("key k minus Escape"));
    ASSERT_EQ(game.Wait(300), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr(), "");
    Settings expected;
    expected.computerLevel = ComputerLevel::Hard;
    expected.soundOn = false;
    expected.volume = Sound::MaxVolume - 1;
    const std::string text = ReadFileBytes(SettingsPath());
    EXPECT_EQ(text, SettingsFile::Format(expected));
    EXPECT_NE(text.find("\ncomputer=hard\nsound=off\nvolume=9\n"), std::string::npos) << text;
    EXPECT_EQ(SettingsFolder(), std::vector<std::string>{"settings"});
    struct stat folder;
    ASSERT_EQ(stat(game.Path("config/rinkvane").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // Closing the window ends a run as Escape does, and G is kept beside what was there.
    const std::string id = StartLive();
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["computer"] == "hard"; }));
    ASSERT_TRUE(GameRun::Xdotool("key g"));
    ASSERT_TRUE(WaitForLive([](const nlohmann::json& l) { return l["playerCount"] == 2; }));
    GameRun::CloseWindow(std::stoul(id));
    ASSERT_EQ(game.Wait(300), 0) << game.Stderr();
    expected.twoPlayers = true;
    EXPECT_EQ(ReadFileBytes(SettingsPath()), SettingsFile::Format(expected));
    EXPECT_EQ(SettingsFolder(), std::vector<std::string>{"settings"});

    // The next start, --frames ending it: every tick at the remembered level and
    // players. Nothing changed, so the file is left as it is.
    const ino_t written = Inode(SettingsPath());
    nlohmann::json first, last;
    RunTraced({}, first, last);
    EXPECT_EQ(first["computer"], "hard");
    EXPECT_EQ(first["playerCount"], 2);
    EXPECT_EQ(last["computer"], "hard");
    EXPECT_EQ(game.Stderr(), "");
    EXPECT_EQ(Inode(SettingsPath()), written);
}

/// The loudest sample of a live run that fires the first player's near flipper once
/// (key 3) and mixes its sound into a file; -1 when the run or the file fails.
double StrokePeak(GameRun& game, const std::vector<std::string>& extra) {
    const std::string wav = game.Path("stroke.wav");
    std::vector<std::string> args = {"--fps", "60", "--trace", game.Path("stroke.jsonl"), "--sound-to", wav};
    args.insert(args.end(), extra.begin(), extra.end());
    game.Start(args);
    const unsigned long window = game.FindWindow();
    if (window == 0 || !GameRun::Xdotool("windowfocus --sync " + std::to_string(window)) ||
        !GameRun::Xdotool("key 3"))
        return -1.0;
    // Until the stroke has run and is heard whole.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    std::size_t firedAt = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto trace = game.ReadTraceSoFar("stroke.jsonl");
        if (firedAt == 0 && !trace.empty() && trace.back()["flippers"][0]["firing"].get<bool>())
            firedAt = trace.size();
        if (firedAt != 0 && trace.size() > firedAt + 60)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (firedAt == 0 || !GameRun::Xdotool("key Escape") || game.Wait(300) != 0)
        return -1.0;
    WavSound sound;
    std::string error;
    if (!LoadWav(wav.c_str(), sound, error))
        return -1.0;
    int peak = 0;
    for (std::int16_t sample : sound.samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak / 32768.0;
}

TEST_F(RememberedChoices, TheRememberedSoundIsWhatIsHeard) {
    const double full = StrokePeak(game, {"--no-settings"});
    ASSERT_GT(full, 0.05) << game.Stderr();
    WriteSettings("rinkvane-settings 1\nvolume=5\n");
    const double half = StrokePeak(game, {});
    EXPECT_NEAR(half / full, 0.5, 0.05) << "volume 5 of 10: half the amplitude";
    const std::string off = "rinkvane-settings 1\nsound=off\n";
    WriteSettings(off);
    EXPECT_EQ(StrokePeak(game, {}), 0.0);
    // Nothing changed in the runs, so nothing was written.
    EXPECT_EQ(ReadFileBytes(SettingsPath()), off);
}

TEST_F(RememberedChoices, OptionsWinOverTheFileAndAreRemembered) {
    WriteSettings("rinkvane-settings 1\n# a person's note\ncomputer=easy\nvolume=3\n");
    nlohmann::json first, last;
    RunTraced({"--computer", "hard", "--mute", "--rules", "open"}, first, last);
    EXPECT_EQ(first["computer"], "hard");
    EXPECT_EQ(first["playerCount"], 1);
    EXPECT_EQ(first["rules"], "open");
    Settings expected;
    expected.computerLevel = ComputerLevel::Hard;
    expected.soundOn = false;
    expected.volume = 3;
    expected.rules = RuleSet::Open;
    EXPECT_EQ(ReadFileBytes(SettingsPath()), SettingsFile::Format(expected));
    EXPECT_EQ(SettingsFolder(), std::vector<std::string>{"settings"});

    // An option equal to the remembered choice is still written down: the run named it.
    const ino_t before = Inode(SettingsPath());
    RunTraced({"--players", "1"}, first, last);
    EXPECT_EQ(first["computer"], "hard");
    EXPECT_EQ(first["rules"], "open");
    EXPECT_NE(Inode(SettingsPath()), before);
    EXPECT_EQ(ReadFileBytes(SettingsPath()), SettingsFile::Format(expected));
}

struct DamagedFile {
    const char* name;
    /// Makes the damaged settings at `path`.
    void (*make)(const std::string& path);
    /// Part of the one message.
    const char* reason;
};

TEST_F(RememberedChoices, DamagedFileGivesOneMessageAndTheDefaults) {
    const DamagedFile cases[] = {
        {"Garbage",
         [](const std::string& p) { WriteFileBytes(p, std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)); },
         "where its first line, 'rinkvane-settings 1', should be"},
        {"FutureVersion",
         [](const std::string& p) { WriteFileBytes(p, "rinkvane-settings 2\ncomputer=hard\nplayers=2\n"); },
         "is of a newer game's version"},
        {"Fifo", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "is a FIFO, not a file"},
        {"Folder", [](const std::string& p) { mkdir(p.c_str(), 0700); }, "is a folder, not a file"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSettingsFolder();
        c.make(SettingsPath());
        struct stat made;
        ASSERT_EQ(lstat(SettingsPath().c_str(), &made), 0);
        nlohmann::json first, last;
        RunTraced({}, first, last);
        EXPECT_EQ(first["computer"], "normal");
        EXPECT_EQ(first["playerCount"], 1);
        const std::vector<std::string> lines = Lines(game.Stderr());
        ASSERT_EQ(lines.size(), 1u) << game.Stderr();
        EXPECT_EQ(lines[0].rfind("rinkvane: " + SettingsPath() + ": the settings file ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("the game starts with the default choices"), std::string::npos) << lines[0];
        EXPECT_TRUE(IsCleanText(game.Stderr()));
        // Nothing was chosen: what the person has there stays for them to mend.
        struct stat after;
        ASSERT_EQ(lstat(SettingsPath().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, made.st_ino);
        EXPECT_EQ(after.st_mode, made.st_mode);
        std::error_code ignored;
        std::filesystem::remove_all(game.Path("config"), ignored);
    }
}

TEST_F(RememberedChoices, BadLineCostsOnlyThatLine) {
    const std::string text = "rinkvane-settings 1\nplayers=2\ncomputer=Hard\n";
    WriteSettings(text);
    nlohmann::json first, last;
    RunTraced({}, first, last);
    EXPECT_EQ(first["playerCount"], 2);
    EXPECT_EQ(first["computer"], "normal");
    EXPECT_EQ(game.Stderr(),
              "rinkvane: " + SettingsPath() +
                  ": the settings file has 'computer=Hard' on line 3: computer is easy, normal, "
                  "hard or expert; that line is ignored\n");
    // Nothing was chosen: the line stays for the person to mend.
    EXPECT_EQ(ReadFileBytes(SettingsPath()), text);
}

TEST_F(RememberedChoices, ChoiceOverADamagedFileReplacesIt) {
    WriteSettings("rinkvane-settings 1\nplayers=many\n");
    nlohmann::json first, last;
    RunTraced({"--players", "2"}, first, last);
    EXPECT_EQ(first["playerCount"], 2);
    EXPECT_EQ(Lines(game.Stderr()).size(), 1u) << game.Stderr();
    Settings expected;
    expected.twoPlayers = true;
    EXPECT_EQ(ReadFileBytes(SettingsPath()), SettingsFile::Format(expected));
}

TEST_F(RememberedChoices, NoSettingsIgnoresTheFileAndWritesNothing) {
    const std::string text = "rinkvane-settings 1\nplayers=2\ncomputer=hard\n";
    WriteSettings(text);
    const ino_t before = Inode(SettingsPath());
    nlohmann::json first, last;
    RunTraced({"--no-settings"}, first, last);
    EXPECT_EQ(first["computer"], "normal");
    EXPECT_EQ(first["playerCount"], 1);
    RunTraced({"--no-settings", "--computer", "easy", "--mute"}, first, last);
    EXPECT_EQ(first["computer"], "easy");
    EXPECT_EQ(ReadFileBytes(SettingsPath()), text);
    EXPECT_EQ(Inode(SettingsPath()), before);
    EXPECT_EQ(game.Stderr(), "");
    // With nothing there it makes nothing either, not even the folder.
    std::error_code ignored;
    std::filesystem::remove_all(ConfigHome(), ignored);
    RunTraced({"--no-settings", "--players", "2"}, first, last);
    EXPECT_FALSE(std::filesystem::exists(ConfigHome()));
}

TEST_F(RememberedChoices, LinkToTheNullDeviceRemembersNothing) {
    MakeSettingsFolder();
    ASSERT_EQ(symlink("/dev/null", SettingsPath().c_str()), 0);
    nlohmann::json first, last;
    RunTraced({"--players", "2"}, first, last);
    EXPECT_EQ(first["playerCount"], 2);
    EXPECT_EQ(game.Stderr(), "");
    struct stat null;
    ASSERT_EQ(stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
    EXPECT_EQ(null.st_size, 0);
    EXPECT_EQ(SettingsFolder(), std::vector<std::string>{"settings"});
    // And the next run starts from the defaults.
    RunTraced({}, first, last);
    EXPECT_EQ(first["playerCount"], 1);
}

TEST_F(RememberedChoices, DemosAndHeadlessRunsNeitherReadNorWrite) {
    const std::string text = "rinkvane-settings 1\nplayers=2\ncomputer=easy\nsound=off\n";
    WriteSettings(text);
    const ino_t before = Inode(SettingsPath());
    const std::string demo = GameRun::SourceDir() + "/bench/timedemo.demo";
    nlohmann::json first, last;
    RunTraced({"--headless"}, first, last);
    EXPECT_EQ(first["computer"], "normal");
    EXPECT_EQ(first["playerCount"], 1);
    RunTraced({"--headless", "--computer", "hard", "--players", "2", "--mute"}, first, last);
    EXPECT_EQ(first["computer"], "hard");
    RunTraced({"--play", demo}, first, last);
    EXPECT_EQ(first["computer"], "normal");
    EXPECT_EQ(first["playerCount"], 1);
    // A choice the demo keeps may be named again, and is not remembered then either.
    RunTraced({"--headless", "--play", demo, "--computer", "normal"}, first, last);
    ASSERT_EQ(game.Run({"--timedemo", demo, "--frames", "3", "--players", "1"}), 0) << game.Stderr();
    EXPECT_EQ(ReadFileBytes(SettingsPath()), text);
    EXPECT_EQ(Inode(SettingsPath()), before);
}

TEST_F(RememberedChoices, FileThatCannotBeWrittenIsToldAndTheRunEndsWell) {
    // A folder where the file should be: told as it is read, and again as the option
    // given would be written. The run and its trace are whole, and its exit code 0.
    MakeSettingsFolder();
    ASSERT_EQ(mkdir(SettingsPath().c_str(), 0700), 0);
    nlohmann::json first, last;
    RunTraced({"--computer", "easy"}, first, last);
    EXPECT_EQ(first["computer"], "easy");
    const std::vector<std::string> lines = Lines(game.Stderr());
    ASSERT_EQ(lines.size(), 2u) << game.Stderr();
    EXPECT_EQ(lines[0],
              "rinkvane: " + SettingsPath() +
                  ": the settings file is a folder, not a file; the game starts with the default choices");
    EXPECT_EQ(lines[1], "rinkvane: " + SettingsPath() +
                            ": the settings file is a folder, not a file; the choices of this run are not "
                            "remembered");
    EXPECT_EQ(SettingsFolder(), std::vector<std::string>{"settings"});
    ASSERT_EQ(rmdir(SettingsPath().c_str()), 0);

    // A file the player made read-only stays as it is, whoever runs the game.
    const std::string text = "rinkvane-settings 1\ncomputer=hard\n";
    WriteSettings(text);
    ASSERT_EQ(chmod(SettingsPath().c_str(), 0444), 0);
    RunTraced({"--computer", "easy"}, first, last);
    EXPECT_EQ(game.Stderr(),
              "rinkvane: " + SettingsPath() +
                  ": the settings file is read-only (mode 0444); the choices of this run are not "
                  "remembered\n");
    EXPECT_EQ(ReadFileBytes(SettingsPath()), text);
    EXPECT_EQ(SettingsFolder(), std::vector<std::string>{"settings"});
    ASSERT_EQ(unlink(SettingsPath().c_str()), 0);

    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    ASSERT_EQ(chmod(game.Path("config/rinkvane").c_str(), 0500), 0);
    RunTraced({"--computer", "easy"}, first, last);
    const std::vector<std::string> locked = Lines(game.Stderr());
    ASSERT_EQ(locked.size(), 1u) << game.Stderr();
    EXPECT_EQ(locked[0],
              "rinkvane: " + SettingsPath() +
                  ": the settings file cannot be written (Permission denied); the choices of this run "
                  "are not remembered");
    EXPECT_TRUE(SettingsFolder().empty());
    chmod(game.Path("config/rinkvane").c_str(), 0700);
}

} // namespace
