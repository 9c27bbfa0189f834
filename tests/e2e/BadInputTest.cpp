// Every input the program takes, damaged, in one table: the four geometry files and
// the four pictures (missing, empty, truncated, garbage, an absurd count; a huge sparse
// file in their place), a sound, every command-line option with a missing, wrong or
// out-of-range value, and demo files that are missing, empty, cut short, out of order
// or hold unknown kinds or codes. What is not a regular file (a FIFO, a folder, a
// socket, a loop of links, /dev/zero) stands in the place of every file read, the
// settings file among them, and of every output, and is told in the same words.
//
// Each row ends in one of two ways. Refused: exit code 2 before any window opens,
// with one line on stderr naming the thing and what is wrong. These rows run without
// a display, so a program that went on to open a window would fail differently.
// Runs: the game starts in a copy of data/ with the one file damaged, plays 5
// frames and exits 0, with exactly one line on stderr naming the file (none for a
// demo whose codes the game ignores). No row crashes or hangs: each has a time limit.
// No message carries a control byte or a byte that is not UTF-8 from the damaged file.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

#include "Files.h"
#include "GameRun.h"

namespace {

namespace fs = std::filesystem;

enum class Outcome { Refused, Runs };

/// Prepares the damage in `folder`: the copy of data/ for a running game, the run's
/// scratch folder for a refused one.
using Damage = std::function<void(const fs::path& folder)>;

struct BadInput {
    std::string name;
    Outcome outcome;
    /// Arguments after the program name; "@name" stands for the file `name` in the
    /// folder the damage was made in.
    std::vector<std::string> args;
    Damage damage;
    /// Parts the one line on stderr must hold, in any order; none for a run that
    /// must stay silent.
    std::vector<std::string> message;
};

// The kinds of damage.
Damage Missing(const std::string& file) {
    return [file](const fs::path& folder) { fs::remove(folder / file); };
}
Damage Holding(const std::string& file, const std::string& bytes) {
    return [file, bytes](const fs::path& folder) { WriteFileBytes(folder / file, bytes); };
}
/// The file cut to `fraction` of its length, the way an interrupted copy leaves it.
Damage CutTo(const std::string& file, double fraction) {
    return [file, fraction](const fs::path& folder) {
        const std::string bytes = ReadFileBytes(folder / file);
        WriteFileBytes(folder / file, bytes.substr(0, static_cast<std::size_t>(bytes.size() * fraction)));
    };
}
/// A text file cut at the end of the line about `fraction` of the way in (a cut
/// inside a number reads as a malformed number, which the garbage rows cover).
Damage CutAtLine(const std::string& file, double fraction) {
    return [file, fraction](const fs::path& folder) {
        const std::string bytes = ReadFileBytes(folder / file);
        const std::size_t cut = bytes.rfind('\n', static_cast<std::size_t>(bytes.size() * fraction));
        WriteFileBytes(folder / file, bytes.substr(0, cut == std::string::npos ? 0 : cut + 1));
    };
}
/// The count at the head of a geometry file replaced, the rest of the file kept.
Damage CountOf(const std::string& file, const std::string& count) {
    return [file, count](const fs::path& folder) {
        const std::string bytes = ReadFileBytes(folder / file);
        WriteFileBytes(folder / file, count + bytes.substr(bytes.find('\n')));
    };
}
/// A little-endian 32-bit field of a BMP header overwritten.
Damage BmpField(const std::string& file, std::size_t offset, std::uint32_t value) {
    return [file, offset, value](const fs::path& folder) {
        std::string bytes = ReadFileBytes(folder / file);
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
        WriteFileBytes(folder / file, bytes);
    };
}
Damage None() {
    return [](const fs::path&) {};
}
/// What a player may put in a file's place: a FIFO (which would hang a plain open), a
/// folder, a socket (which open() refuses as it does a FIFO without a reader), a link
/// that leads to itself, a link to /dev/zero (which never ends). The folders above are
/// made where they are missing.
fs::path Cleared(const fs::path& folder, const std::string& file) {
    fs::create_directories((folder / file).parent_path());
    fs::remove(folder / file);
    return folder / file;
}
Damage AsFifo(const std::string& file) {
    return [file](const fs::path& folder) { mkfifo(Cleared(folder, file).c_str(), 0644); };
}
Damage AsFolder(const std::string& file) {
    return [file](const fs::path& folder) { fs::create_directory(Cleared(folder, file)); };
}
Damage AsSocket(const std::string& file) {
    // mknod makes the socket's node without binding one, whatever the path's length.
    return [file](const fs::path& folder) { mknod(Cleared(folder, file).c_str(), S_IFSOCK | 0600, 0); };
}
Damage AsLoop(const std::string& file) {
    return [file](const fs::path& folder) {
        const fs::path path = Cleared(folder, file);
        fs::create_symlink(path.filename().string() + ".loop", path);
        fs::create_symlink(path.filename(), path.string() + ".loop");
    };
}
Damage AsZeroDevice(const std::string& file) {
    return [file](const fs::path& folder) { fs::create_symlink("/dev/zero", Cleared(folder, file)); };
}

/// The settings file, in the folder the damage is made in, which is the run's
/// XDG_CONFIG_HOME's parent.
const std::string ConfigHome = "config";
const std::string RememberedChoices = ConfigHome + "/rinkvane/settings";

/// What is not a regular file, and the words every reader and every output has for it.
struct NotAFile {
    const char* id;
    Damage (*make)(const std::string& file);
    const char* words;
    /// An output takes it (a FIFO, with its reader; a device).
    bool takesOutput;
};
const NotAFile NotAFiles[] = {
    {"Fifo", AsFifo, "is a FIFO, not a file", true},
    {"Folder", AsFolder, "is a folder, not a file", false},
    {"Socket", AsSocket, "is a socket, not a file", false},
    {"LinkLoop", AsLoop, "is a loop of symbolic links", false},
    {"ZeroDevice", AsZeroDevice, "is a device, not a file", true},
};
/// `head` and then nothing, to `size` bytes: a sparse file, which costs no disk.
Damage SparseOf(const std::string& file, const std::string& head, std::uintmax_t size) {
    return [file, head, size](const fs::path& folder) {
        WriteFileBytes(folder / file, head);
        fs::resize_file(folder / file, size);
    };
}
/// Every number of a geometry file after its count replaced by `number`.
Damage EveryNumber(const std::string& file, const std::string& number) {
    return [file, number](const fs::path& folder) {
        std::istringstream text(ReadFileBytes(folder / file));
        std::string count, token, bytes;
        text >> count;
        bytes = count + "\n";
        while (text >> token)
            bytes += number + " ";
        WriteFileBytes(folder / file, bytes + "\n");
    };
}

/// Bytes no reader can take for anything: control bytes and text that is not a number.
const std::string Garbage = std::string("\x89\x01\x02garbage\xff\xfe", 12) + " 12abc ?? \x7f\n";

/// A file of binary noise the size of a small normals file, the same on every run.
std::string Noise() {
    std::string bytes(600, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 23);
    }
    return bytes;
}

/// A row whose game runs 5 frames in a copy of data/ damaged by `damage`.
BadInput Runs(const std::string& name, Damage damage, std::vector<std::string> message) {
    return {name, Outcome::Runs, {"--frames", "5"}, std::move(damage), std::move(message)};
}

/// A row refused before any window opens.
BadInput Refused(const std::string& name, std::vector<std::string> args, std::vector<std::string> message,
                 Damage damage = None()) {
    return {name, Outcome::Refused, std::move(args), std::move(damage), std::move(message)};
}

std::vector<BadInput> Rows() {
    std::vector<BadInput> rows;

    // Geometry: a data file that cannot give its count leaves its piece undrawn.
    struct Geometry {
        const char* file;
        const char* id;
        const char* piece; // for data files, the piece that goes undrawn; nullptr for normals
    };
    const Geometry geometry[] = {
        {"hockeyRoomData.txt", "RoomData", "room"},
        {"hockeyRoomDataNormals.txt", "RoomNormals", nullptr},
        {"hockeyBoardData.txt", "BoardData", "board"},
        {"hockeyBoardDataNormals.txt", "BoardNormals", nullptr},
    };
    for (const Geometry& g : geometry) {
        const std::string file = g.file;
        const std::string id = g.id;
        if (g.piece) {
            const std::string undrawn = std::string("no ") + g.piece + " is drawn";
            rows.push_back(Runs(id + "Missing", Missing(file), {file + " is missing", undrawn}));
            rows.push_back(
                Runs(id + "Empty", Holding(file, ""), {file + ": holds no vertex count", undrawn}));
            rows.push_back(Runs(id + "Garbage", Holding(file, Garbage),
                                {file + ": vertex count", "is not an unsigned decimal number", undrawn}));
            // The room's own limit comes first; the board's count is checked against its file.
            const std::string beyond = std::string(g.piece) == "room"
                                           ? "is more than the 100000 a room may have"
                                           : "is more than a file of";
            rows.push_back(Runs(id + "AbsurdCount", CountOf(file, "4000000000"),
                                {file + ": vertex count 4000000000 " + beyond, undrawn}));
        } else {
            // A normals file has no count of its own: the piece is drawn with the
            // normals it could read and zero for the rest.
            rows.push_back(Runs(id + "Missing", Missing(file), {file + " is missing"}));
            rows.push_back(Runs(id + "Empty", Holding(file, ""), {file + ": ends after 0 of"}));
            rows.push_back(Runs(id + "Garbage", Holding(file, Garbage),
                                {file + ": number 1 of", "is not a decimal number"}));
            rows.push_back(Runs(id + "Noise", Holding(file, Noise()),
                                {file + ": number 1 of", "is not a decimal number"}));
        }
    }
    // Not a regular file, or far too large: the piece goes as for a missing file, and
    // the message says what is there.
    for (const Geometry& g : geometry) {
        const std::string file = g.file;
        const std::string id = g.id;
        const std::string undrawn = g.piece ? std::string("; no ") + g.piece + " is drawn" : "";
        for (const NotAFile& kind : NotAFiles)
            rows.push_back(Runs(id + kind.id, kind.make(file), {file + " " + kind.words + undrawn}));
        rows.push_back(Runs(id + "Sparse35GB", SparseOf(file, "4294967295\n", 35ull << 30),
                            {file + " is larger than the 4194304 bytes such a file may hold" + undrawn}));
    }
    // A count within the file's size but past what a room may have, checked before
    // anything is allocated.
    rows.push_back(Runs("RoomDataCountPastLimit", SparseOf("hockeyRoomData.txt", "200000\n", 2000000),
                        {"hockeyRoomData.txt: vertex count 200000 is more than the 100000 a room may have",
                         "no room is drawn"}));
    // Numbers a float holds but no board measures: the pucks would leave the room.
    rows.push_back(
        Runs("BoardDataAbsurdNumbers", EveryNumber("hockeyBoardData.txt", "3e38"),
             {"hockeyBoardData.txt: number 1 of 64, \"3e38\", is beyond the 1000", "no board is drawn"}));
    rows.push_back(Runs("RoomDataAbsurdNumbers", EveryNumber("hockeyRoomData.txt", "-1e5"),
                        {"hockeyRoomData.txt: number 1 of", "\"-1e5\", is beyond the 1000"}));

    // Cut short past its count: the room keeps the vertices it read (the rest are
    // zero), but the board also defines the walls and goals, so a short board file
    // leaves the board empty and play without walls or goals, as a missing one does.
    rows.push_back(
        Runs("RoomDataTruncated", CutAtLine("hockeyRoomData.txt", 0.8), {"hockeyRoomData.txt: ends after"}));
    rows.push_back(Runs("RoomNormalsTruncated", CutAtLine("hockeyRoomDataNormals.txt", 0.8),
                        {"hockeyRoomDataNormals.txt: ends after"}));
    rows.push_back(Runs("BoardDataTruncated", CutAtLine("hockeyBoardData.txt", 0.8),
                        {"hockeyBoardData.txt: ends after", "no board is drawn"}));
    rows.push_back(Runs("BoardNormalsTruncated", CutAtLine("hockeyBoardDataNormals.txt", 0.8),
                        {"hockeyBoardDataNormals.txt: ends after"}));

    // Pictures: the texture is left without an image and its objects are drawn
    // untextured. The absurd count is the width in the picture header.
    struct Picture {
        const char* file;
        const char* id;
    };
    const Picture pictures[] = {{"corridor.bmp", "Corridor"},
                                {"chineseart.bmp", "ChineseArt"},
                                {"hockeyboard.bmp", "HockeyBoard"},
                                {"puck.bmp", "Puck"}};
    for (const Picture& p : pictures) {
        const std::string file = p.file;
        const std::string id = std::string(p.id) + "Picture";
        rows.push_back(
            Runs(id + "Missing", Missing(file), {file + ": cannot open", "No such file or directory"}));
        rows.push_back(Runs(id + "Empty", Holding(file, ""), {file + ": not a BMP picture"}));
        rows.push_back(Runs(id + "Truncated", CutTo(file, 0.5), {file + ": truncated"}));
        rows.push_back(Runs(id + "Garbage", Holding(file, Garbage), {file + ": not a BMP picture"}));
        rows.push_back(
            Runs(id + "AbsurdWidth", BmpField(file, 18, 2000000000), {file + ": bad picture size"}));
        for (const NotAFile& kind : NotAFiles)
            rows.push_back(Runs(id + kind.id, kind.make(file), {file + ": " + kind.words}));
        rows.push_back(Runs(id + "Sparse100MB", SparseOf(file, "BM", 100 << 20),
                            {file + ": is larger than the 67108864 bytes such a file may hold"}));
    }

    // Sounds: the sound stays silent. One sound stands for all: they share the reader.
    const std::string silent = "; that sound stays silent";
    for (const NotAFile& kind : NotAFiles)
        rows.push_back(Runs(std::string("Sound") + kind.id, kind.make("goal.wav"),
                            {std::string("goal.wav: ") + kind.words + silent}));
    // The settings file: the game starts with the default choices.
    for (const NotAFile& kind : NotAFiles)
        rows.push_back(Runs(std::string("Settings") + kind.id, kind.make(RememberedChoices),
                            {RememberedChoices + ": the settings file " + kind.words,
                             "the game starts with the default choices"}));
    rows.push_back(Runs("SoundSparse100MB", SparseOf("goal.wav", "RIFF", 100 << 20),
                        {"goal.wav: is larger than the 8454144 bytes such a file may hold" + silent}));

    // Options: each value missing, wrong or out of range.
    const char* valueOptions[] = {"--play",       "--record",   "--frames", "--trace",
                                  "--screenshot", "--timedemo", "--fps"};
    for (const char* option : valueOptions) {
        std::string id = std::string(option + 2) + "WithoutValue";
        id[0] = static_cast<char>(std::toupper(id[0]));
        rows.push_back(Refused(id, {option}, {std::string("option ") + option + " needs a value"}));
    }
    rows.push_back(Refused("UnknownOption", {"--bogus"}, {"unknown option '--bogus'"}));
    rows.push_back(Refused("BareWord", {"frames"}, {"unknown option 'frames'"}));
    struct Value {
        const char* text;
        const char* id;
    };
    for (const Value& v : {Value{"soon", "Word"}, Value{"-1", "Minus1"}, Value{"1.5", "OnePointFive"},
                           Value{"4000000001", "TooMany"}})
        rows.push_back(Refused(std::string("FramesOf") + v.id, {"--frames", v.text},
                               {"--frames needs a whole number of frames from 0 to 4000000000",
                                std::string("'") + v.text + "'"}));
    for (const Value& v : {Value{"fast", "Word"}, Value{"0", "Zero"}, Value{"1001", "TooMany"},
                           Value{"nan", "NaN"}, Value{"1e-11", "Tiny"}, Value{"0.5", "BelowOne"}})
        rows.push_back(Refused(
            std::string("FpsOf") + v.id, {"--fps", v.text},
            {"--fps needs a number of frames a second from 1 to 1000", std::string("'") + v.text + "'"}));
    rows.push_back(
        Refused("RecordIntoMissingFolder", {"--record", "@no-such-folder/r.demo"},
                {"no-such-folder/r.demo: cannot open demo file for writing", "No such file or directory"}));
    rows.push_back(
        Refused("TraceIntoMissingFolder", {"--trace", "@no-such-folder/t.jsonl"},
                {"no-such-folder/t.jsonl: cannot open trace file for writing", "No such file or directory"}));
    rows.push_back(Refused("ScreenshotWithoutFrames", {"--screenshot", "@s.png"},
                           {"--screenshot saves the last frame of a run that --frames ends"}));
    rows.push_back(Refused("ScreenshotOfNoFrame", {"--frames", "0", "--screenshot", "@s.png"},
                           {"--screenshot", "--frames 0 draws none"}));
    rows.push_back(Refused(
        "ScreenshotIntoMissingFolder", {"--frames", "5", "--screenshot", "@no-such-folder/s.png"},
        {"no-such-folder/s.png: cannot open screenshot file for writing", "No such file or directory"}));
    rows.push_back(
        Refused("TwoDemos", {"--play", "@a.demo", "--timedemo", "@b.demo"}, {"only one demo can play"}));

    // Demo files.
    const std::string header = "rinkvane-demo 1\n";
    rows.push_back(Refused("DemoMissing", {"--play", "@none.demo"},
                           {"none.demo: cannot open demo file", "No such file or directory"}));
    rows.push_back(Refused("TimedemoMissing", {"--timedemo", "@none.demo"},
                           {"none.demo: cannot open demo file", "No such file or directory"}));
    rows.push_back(
        Refused("DemoEmpty", {"--play", "@d.demo"}, {"d.demo:1: empty file"}, Holding("d.demo", "")));
    rows.push_back(Refused("DemoGarbage", {"--play", "@d.demo"}, {"d.demo:1: not a demo file"},
                           Holding("d.demo", Garbage)));
    rows.push_back(Refused("DemoCutMidLine", {"--play", "@d.demo"}, {"d.demo:3: line ends early"},
                           Holding("d.demo", header + "0 key 66 1\n3 key 7")));
    rows.push_back(Refused("DemoCutMidWord", {"--play", "@d.demo"}, {"d.demo:3: line ends early"},
                           Holding("d.demo", header + "0 key 66 1\n3 ke")));
    rows.push_back(Refused("DemoOutOfFrameOrder", {"--play", "@d.demo"},
                           {"d.demo:4: event for frame 2 comes after frame 3"},
                           Holding("d.demo", header + "0 key 66 1\n3 key 76 1\n2 key 76 1\n")));
    rows.push_back(Refused("DemoUnknownKind", {"--play", "@d.demo"}, {"d.demo:2: unknown event kind 'wheel'"},
                           Holding("d.demo", header + "0 wheel 1 1\n")));
    rows.push_back(Refused("DemoFrameOutOfRange", {"--play", "@d.demo"},
                           {"d.demo:2: bad frame number '99999999999'"},
                           Holding("d.demo", header + "99999999999 key 66 1\n")));
    rows.push_back(Refused("DemoCodeOutOfRange", {"--play", "@d.demo"},
                           {"d.demo:2: '99999999999' after 'key' is not a whole number"},
                           Holding("d.demo", header + "1 key 99999999999 1\n")));
    for (const NotAFile& kind : NotAFiles)
        rows.push_back(Refused(std::string("Demo") + kind.id, {"--play", "@d.demo"},
                               {std::string("d.demo: the demo file ") + kind.words}, kind.make("d.demo")));
    // Every output, refused before any window opens with the readers' words; a FIFO and
    // a device take output (OutputsTest has them).
    const struct {
        const char* id;
        std::vector<std::string> args;
        const char* kind;
    } outputs[] = {
        {"Trace", {"--headless", "--frames", "5", "--trace", "@out"}, "trace file"},
        {"Record", {"--headless", "--frames", "5", "--record", "@out"}, "demo file"},
        {"SoundTo", {"--headless", "--frames", "5", "--sound-to", "@out"}, "sound file"},
        {"Screenshot", {"--frames", "5", "--screenshot", "@out"}, "screenshot file"},
    };
    for (const auto& output : outputs)
        for (const NotAFile& kind : NotAFiles)
            if (!kind.takesOutput)
                rows.push_back(Refused(std::string(output.id) + "Is" + kind.id, output.args,
                                       {std::string("out: the ") + output.kind + " " + kind.words},
                                       kind.make("out")));
    rows.push_back(Refused("DemoSparse35GB", {"--timedemo", "@d.demo"},
                           {"d.demo: the demo file is larger than the 67108864 bytes such a file may hold"},
                           SparseOf("d.demo", header, 35ull << 30)));
    return rows;
}

void PrintTo(const BadInput& row, std::ostream* out) {
    *out << row.name;
}

std::string RowName(const ::testing::TestParamInfo<BadInput>& info) {
    return info.param.name;
}

/// Each "@name" argument as the file `name` in `folder`.
std::vector<std::string> Resolve(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> resolved;
    for (const std::string& a : args)
        resolved.push_back(!a.empty() && a[0] == '@' ? (folder / a.substr(1)).string() : a);
    return resolved;
}

class BadInputTable : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTable, EndsAsTheTableSays) {
    const BadInput& row = GetParam();
    GameRun game;
    int code = 0;
    if (row.outcome == Outcome::Refused) {
        // Without a display a program that got as far as a window could not open one
        // and would end with another code.
        const fs::path folder = game.Path("");
        game.SetConfigHome((folder / ConfigHome).string());
        row.damage(folder);
        const char* display = std::getenv("DISPLAY");
        const std::string saved = display ? display : "";
        unsetenv("DISPLAY");
        code = game.Run(Resolve(row.args, folder), GameRun::DataDir(), 120);
        if (display)
            setenv("DISPLAY", saved.c_str(), 1);
        EXPECT_EQ(code, 2) << game.Stderr();
    } else {
        REQUIRE_DISPLAY();
        const fs::path data = game.Path("data");
        fs::copy(GameRun::DataDir(), data, fs::copy_options::recursive);
        game.SetConfigHome((data / ConfigHome).string());
        row.damage(data);
        code = game.Run(Resolve(row.args, data), data.string(), 300);
        EXPECT_EQ(code, 0) << game.Stderr();
    }
    ASSERT_NE(code, -1) << "no end within the time limit";

    const std::vector<std::string> lines = Lines(game.Stderr());
    if (row.message.empty()) {
        EXPECT_TRUE(lines.empty()) << game.Stderr();
        return;
    }
    // Control bytes or bytes that are not UTF-8 from the damaged file would reach the terminal.
    EXPECT_TRUE(IsCleanText(game.Stderr())) << game.Stderr();
    ASSERT_EQ(lines.size(), 1u) << "exactly one message:\n" << game.Stderr();
    EXPECT_EQ(lines[0].rfind("rinkvane: ", 0), 0u) << lines[0];
    for (const std::string& part : row.message)
        EXPECT_NE(lines[0].find(part), std::string::npos) << "'" << part << "' missing from: " << lines[0];
}

INSTANTIATE_TEST_SUITE_P(EveryInput, BadInputTable, ::testing::ValuesIn(Rows()), RowName);

/// A demo may hold key codes outside the key set and buttons other than the three:
/// it is a valid demo, and the game ignores them. The run ends as the same demo
/// without them does, frame for frame.
TEST(BadInput, CodesOutsideTheKeySetAreIgnored) {
    REQUIRE_DISPLAY();
    GameRun game;
    ASSERT_TRUE(WriteFileBytes(game.Path("plain.demo"), "rinkvane-demo 1\n0 key 66 1\n2 key 76 1\n"));
    ASSERT_TRUE(WriteFileBytes(game.Path("stray.demo"),
                               "rinkvane-demo 1\n0 key 66 1\n"
                               "1 key 999 1\n1 key -5 1\n1 key 2147483647 0\n1 key -2147483648 1\n"
                               "2 key 76 1\n2 key 300 1\n2 button 7 1\n2 button -3 0\n3 key 256 1\n"));
    ASSERT_EQ(
        game.Run({"--play", game.Path("plain.demo"), "--frames", "5", "--trace", game.Path("plain.jsonl")},
                 GameRun::DataDir(), 60),
        0)
        << game.Stderr();
    ASSERT_EQ(
        game.Run({"--play", game.Path("stray.demo"), "--frames", "5", "--trace", game.Path("stray.jsonl")},
                 GameRun::DataDir(), 60),
        0)
        << game.Stderr();
    EXPECT_EQ(game.Stderr(), "") << "a valid demo gets no message";

    const std::vector<nlohmann::json> plain = game.ReadTraceWithoutRate("plain.jsonl");
    const std::vector<nlohmann::json> strayTrace = game.ReadTraceWithoutRate("stray.jsonl");
    ASSERT_EQ(plain.size(), 5u);
    ASSERT_EQ(strayTrace.size(), 5u);
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(strayTrace[i], plain[i]) << "frame " << i + 1;
    EXPECT_TRUE(plain.back()["gameStarted"].get<bool>());
    EXPECT_EQ(plain.back()["puckCount"].get<int>(), 2);
}

} // namespace
