// The game as a packager and a desktop meet it: `cmake --install` into a scratch prefix,
// the installed files, the desktop entry, the launcher started from an unrelated folder,
// and the icons the data generator draws.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "Files.h"
#include "GameRun.h"
#include "ShippedData.h"

namespace {

namespace fs = std::filesystem;

const std::string BinDir = RINKVANE_INSTALL_BINDIR;
const std::string GameDir = RINKVANE_INSTALL_GAMEDIR;
const std::string ShareDir = RINKVANE_INSTALL_SHAREDIR;

const int IconSizes[] = {48, 64, 128, 256};

std::string IconFolder(int size) {
    return std::to_string(size) + "x" + std::to_string(size);
}

/// `text` as one word for sh, whatever it holds.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// Runs `command` through sh in `folder`, its output into the run's stdout.txt and
/// stderr.txt (GameRun::Stdout and GameRun::Stderr read them back); returns the exit code.
int RunIn(const GameRun& run, const std::string& folder, const std::string& command) {
    const std::string line = "cd " + Quoted(folder) + " && timeout 120 " + command + " >" +
                             Quoted(run.Path("stdout.txt")) + " 2>" + Quoted(run.Path("stderr.txt"));
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Installs this build under `prefix`, below `destdir` if one is given.
int Install(const GameRun& run, const std::string& prefix, const std::string& destdir = "") {
    const std::string env = destdir.empty() ? "" : "env DESTDIR=" + Quoted(destdir) + " ";
    return RunIn(run, run.Path(""),
                 env + Quoted(RINKVANE_CMAKE) + " --install " + Quoted(RINKVANE_BUILD_DIR) + " --prefix " +
                     Quoted(prefix));
}

/// The keys of the [Desktop Entry] group; an empty map if the file does not start with it.
std::map<std::string, std::string> DesktopEntry(const std::string& path) {
    std::map<std::string, std::string> keys;
    std::istringstream text(ReadFileBytes(path));
    std::string line;
    if (!std::getline(text, line) || line != "[Desktop Entry]")
        return keys;
    while (std::getline(text, line) && (line.empty() || line[0] != '[')) {
        const std::size_t equals = line.find('=');
        if (!line.empty() && line[0] != '#' && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

/// Every file under `folder`, relative to it.
std::set<std::string> FilesUnder(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

/// desktop-file-validate knows every rule of desktop entries, but it is not a build requirement.
bool HaveDesktopValidator() {
    return std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0;
}

bool Executable(const std::string& path) {
    return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

TEST(Install, PutsEachFileWhereItBelongsAndNothingElse) {
    GameRun run;
    const std::string prefix = run.Path("prefix");
    ASSERT_EQ(Install(run, prefix), 0) << run.Stdout() << run.Stderr();

    std::set<std::string> expected = {BinDir + "/rinkvane", GameDir + "/rinkvane",
                                      ShareDir + "/applications/rinkvane.desktop"};
    for (const std::string name : ShippedDataFileNames())
        expected.insert(ShareDir + "/rinkvane/" + name);
    for (int size : IconSizes)
        expected.insert(ShareDir + "/icons/hicolor/" + IconFolder(size) + "/apps/rinkvane.png");
    EXPECT_EQ(FilesUnder(prefix), expected);

    EXPECT_TRUE(Executable(prefix + "/" + BinDir + "/rinkvane"));
    EXPECT_TRUE(Executable(prefix + "/" + GameDir + "/rinkvane"));
    for (const std::string name : ShippedDataFileNames())
        EXPECT_TRUE(ReadFileBytes(prefix + "/" + ShareDir + "/rinkvane/" + name) ==
                    ReadFileBytes(GameRun::DataDir() + "/" + name))
            << name << " differs from the one in data/";
    for (int size : IconSizes) {
        const std::string icon =
            prefix + "/" + ShareDir + "/icons/hicolor/" + IconFolder(size) + "/apps/rinkvane.png";
        int width = 0, height = 0, components = 0;
        ASSERT_TRUE(stbi_info(icon.c_str(), &width, &height, &components)) << icon;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_EQ(components, 4) << "an icon needs its transparent corners";
    }
}

TEST(Install, DesktopEntryStartsTheLauncher) {
    GameRun run;
    const std::string prefix = run.Path("prefix");
    ASSERT_EQ(Install(run, prefix), 0) << run.Stdout() << run.Stderr();
    const std::string path = prefix + "/" + ShareDir + "/applications/rinkvane.desktop";
    const auto keys = DesktopEntry(path);
    ASSERT_FALSE(keys.empty()) << "no [Desktop Entry] group at the top of " << path;
    EXPECT_EQ(keys.at("Type"), "Application");
    EXPECT_EQ(keys.at("Name"), "Rinkvane");
    EXPECT_EQ(keys.at("Exec"), prefix + "/" + BinDir + "/rinkvane");
    // The game finds its data wherever it starts.
    EXPECT_EQ(keys.count("Path"), 0u);
    EXPECT_EQ(keys.at("Icon"), "rinkvane");
    EXPECT_EQ(keys.at("Terminal"), "false");
    EXPECT_EQ(keys.at("Categories"), "Game;");
    if (HaveDesktopValidator()) {
        EXPECT_EQ(RunIn(run, run.Path(""), "desktop-file-validate " + Quoted(path)), 0) << run.Stdout();
        EXPECT_EQ(run.Stdout(), "");
    }
}

TEST(Install, AwkwardPrefixAndDestdirLeaveWorkingPaths) {
    GameRun run;
    // Quotes, a space, a dollar and a percent sign all mean something to sh or to Exec.
    const std::string prefix = run.Path("it's a $game 100%");
    ASSERT_EQ(Install(run, prefix), 0) << run.Stdout() << run.Stderr();
    EXPECT_EQ(RunIn(run, run.Path(""), Quoted(prefix + "/" + BinDir + "/rinkvane") + " --version"), 0)
        << run.Stderr();
    EXPECT_EQ(run.Stdout().rfind("rinkvane ", 0), 0u) << run.Stdout();
    const std::string desktop = prefix + "/" + ShareDir + "/applications/rinkvane.desktop";
    const auto keys = DesktopEntry(desktop);
    // Quoted as one word of the command line; $ escaped inside the quotes, that backslash
    // doubled in the file; % doubled as no field code.
    EXPECT_EQ(keys.at("Exec"), "\"" + run.Path("it's a \\\\$game 100%%") + "/" + BinDir + "/rinkvane\"");
    if (HaveDesktopValidator()) {
        EXPECT_EQ(RunIn(run, run.Path(""), "desktop-file-validate " + Quoted(desktop)), 0) << run.Stdout();
    }

    // A package is built under DESTDIR, but its files must name the folders it will have.
    const std::string stage = run.Path("stage");
    ASSERT_EQ(Install(run, "/opt/rinkvane", stage), 0) << run.Stdout() << run.Stderr();
    EXPECT_TRUE(fs::exists(stage + "/opt/rinkvane/" + GameDir + "/rinkvane"));
    const std::string launcher = ReadFileBytes(stage + "/opt/rinkvane/" + BinDir + "/rinkvane");
    EXPECT_EQ(launcher.find(stage), std::string::npos) << launcher;
    const auto staged = DesktopEntry(stage + "/opt/rinkvane/" + ShareDir + "/applications/rinkvane.desktop");
    EXPECT_EQ(staged.at("Exec"), "/opt/rinkvane/" + BinDir + "/rinkvane");
    // Its launcher still starts the game where the stage holds it.
    EXPECT_EQ(
        RunIn(run, run.Path(""), Quoted(stage + "/opt/rinkvane/" + BinDir + "/rinkvane") + " --version"), 0)
        << run.Stderr();
    EXPECT_EQ(run.Stdout().rfind("rinkvane ", 0), 0u) << run.Stdout();
}

/// Runs the launcher of the install at `prefix` in `folder` for 30 ticks, a screenshot
/// of the last one at `shot` and the trace and the sound at the relative names
/// trace.jsonl and sound.wav, and checks that the game found all its data.
void ExpectAWholeGame(const GameRun& run, const std::string& prefix, const std::string& folder,
                      const std::string& shot) {
    ASSERT_EQ(RunIn(run, folder,
                    Quoted(prefix + "/" + BinDir + "/rinkvane") + " --frames 30 --screenshot " +
                        Quoted(shot) + " --trace trace.jsonl --sound-to sound.wav --no-settings"),
              0)
        << run.Stderr();
    // The game names every data file it cannot read on stderr.
    EXPECT_EQ(run.Stderr(), "");
    Picture picture;
    ASSERT_TRUE(picture.Load(shot));
    ASSERT_EQ(picture.width, 1000);
    ASSERT_EQ(picture.height, 800);
    // Room, stand and board fill the main view; without their files it is mostly black.
    EXPECT_GT(picture.Lit(0, 0, 800, 800), 800 * 800 * 6 / 10);
}

TEST(Install, LauncherStartsTheGameFromAnyFolderWithAllItsData) {
    REQUIRE_DISPLAY();
    GameRun run;
    const std::string prefix = run.Path("prefix");
    ASSERT_EQ(Install(run, prefix), 0) << run.Stdout() << run.Stderr();
    const std::string elsewhere = run.Path("elsewhere");
    fs::create_directories(elsewhere);
    ExpectAWholeGame(run, prefix, elsewhere, run.Path("shot.png"));
    // Files named relative to where the command is typed land there.
    EXPECT_EQ(run.ReadTrace("elsewhere/trace.jsonl").size(), 30u);
    EXPECT_GT(fs::file_size(elsewhere + "/sound.wav"), 30u * 800 * 4) << "30 ticks of 16-bit stereo";
    for (const char* name : {"trace.jsonl", "sound.wav"}) {
        EXPECT_FALSE(fs::exists(prefix + "/" + ShareDir + "/rinkvane/" + name)) << name;
        EXPECT_FALSE(fs::exists(prefix + "/" + GameDir + "/" + name)) << name;
    }
}

TEST(Install, MovedOrStagedInstallFindsItsData) {
    REQUIRE_DISPLAY();
    GameRun run;
    // A whole prefix moved elsewhere after the install.
    ASSERT_EQ(Install(run, run.Path("before")), 0) << run.Stdout() << run.Stderr();
    fs::rename(run.Path("before"), run.Path("after"));
    ExpectAWholeGame(run, run.Path("after"), run.Path(""), run.Path("moved.png"));
    // A package's files under DESTDIR, started before they reach the prefix they name.
    ASSERT_EQ(Install(run, "/opt/rinkvane", run.Path("stage")), 0) << run.Stdout() << run.Stderr();
    ExpectAWholeGame(run, run.Path("stage/opt/rinkvane"), run.Path(""), run.Path("staged.png"));
}

// The installed game swapped for a script that prints its folder and its arguments, one
// a line, shows what the launcher hands on.
TEST(Install, LauncherHandsOnEveryArgumentAsTyped) {
    GameRun run;
    const std::string prefix = run.Path("prefix");
    ASSERT_EQ(Install(run, prefix), 0) << run.Stdout() << run.Stderr();
    const std::string game = prefix + "/" + GameDir + "/rinkvane";
    fs::remove(game);
    ASSERT_TRUE(WriteFileBytes(game, "#!/bin/sh\npwd\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"));
    fs::permissions(game, fs::perms::owner_all);
    // A link to the launcher, as a player may put in a folder of their PATH.
    fs::create_directories(run.Path("links"));
    fs::create_symlink(prefix + "/" + BinDir + "/rinkvane", run.Path("links/rinkvane"));
    const std::string here = run.Path("here");
    fs::create_directories(here);

    const std::vector<std::string> cases[] = {
        {},
        {"--sound-to", "rel.wav", "--trace", "rel.jsonl"},
        {"--play", "sub/a.demo", "--record", "my run.demo", "--data", "../data"},
        {"--trace"},
        {"--trace", ""},
        {"--help"},
    };
    for (const std::string& launcher : {prefix + "/" + BinDir + "/rinkvane", run.Path("links/rinkvane")}) {
        for (const std::vector<std::string>& given : cases) {
            std::string command = Quoted(launcher);
            // The game starts where the command was typed, with the arguments as typed.
            std::string expected = here + "\n";
            for (const std::string& word : given) {
                command += " " + Quoted(word);
                expected += word + "\n";
            }
            EXPECT_EQ(RunIn(run, here, command), 0) << command << "\n" << run.Stderr();
            EXPECT_EQ(run.Stdout(), expected) << command;
        }
    }
}

TEST(Install, DataGeneratorRedrawsTheShippedIcons) {
    const std::string tool = RINKVANE_MAKE_DATA;
    if (tool.empty())
        GTEST_SKIP() << "the data generator is not built";
    GameRun run;
    fs::create_directories(run.Path("made"));
    ASSERT_EQ(RunIn(run, run.Path(""), Quoted(tool) + " " + Quoted(run.Path("made"))), 0) << run.Stderr();
    for (int size : IconSizes) {
        const std::string name = "icons/" + IconFolder(size) + "/rinkvane.png";
        Picture made, shipped;
        ASSERT_TRUE(made.Load(run.Path("made/" + name))) << name;
        ASSERT_TRUE(shipped.Load(GameRun::DataDir() + "/" + name)) << name;
        ASSERT_EQ(made.width, size);
        ASSERT_EQ(made.height, size);
        // Pixels, not bytes: another PNG encoder may pack the same picture differently.
        EXPECT_TRUE(made.rgb == shipped.rgb && made.alpha == shipped.alpha)
            << name << " differs from the one in data/";
        // Transparent in the corners and the thin margin round the tile, opaque across it.
        EXPECT_EQ(made.Alpha(0, 0), 0) << name;
        EXPECT_EQ(made.Alpha(size - 1, size - 1), 0) << name;
        EXPECT_EQ(made.Alpha(0, size / 2), 0) << name;
        for (int x = size / 8; x < size; x += size / 8)
            EXPECT_EQ(made.Alpha(x, size / 2), 255) << name << " at x " << x;
    }
}

} // namespace
