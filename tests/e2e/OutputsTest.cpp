// What the game writes and prints, as a script that runs it meets it.
//
// Lost output: every file the game writes (trace, recording, screenshot, the timedemo
// line on stdout) sent to a full disk (/dev/full) or cut by a file-size limit. The run
// plays on to its end and exits with code 3, with one message naming the file and the
// reason, and what was written stays readable: a file cut short ends at a whole line
// and every line of it parses; a screenshot is whole or empty.
//
// The trace file: every run starts it afresh, as the recording; a FIFO takes it too.
// One file for two: two outputs, or an output and the demo played or the settings
// file, that are one file by any route are refused before anything is written, and
// leave every file as it was. The screenshot's file is left alone by a run that draws
// no last frame. FIFOs: an output waits a bounded time for its reader. Closed standard
// descriptors: no output file takes their place.
//
// The timedemo line: every field where scripts look for it, the figures in order.
//
// Start-up text: --help, -h, --version and refused options in a folder without the
// data files print only what they are about, and open none of them; a start there
// reports each missing file once.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Demo.h"
#include "ExitCode.h"
#include "GameRun.h"
#include "Options.h"
#include "ShippedData.h"
#include "Version.h"

namespace {

namespace fs = std::filesystem;

/// Frames every lost-output run plays; the witness shows it got to the end.
constexpr int Frames = 30;

enum class Output { Trace, Record, Screenshot, Timedemo };

struct LostOutput {
    std::string name;
    Output output;
    /// The file the output goes to: "@name" in the run's scratch folder, or /dev/full.
    std::string target;
    /// 0: no file-size limit.
    long long sizeLimit;
    /// The system's reason the message must give.
    int error;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

/// The demo every run plays: B starts the game, then fifteen pointer moves a frame up
/// to the last frame, which makes a recording of some 6 KB whose last event shows the
/// run got that far.
std::string PlayedDemo() {
    std::string demo = "rinkvane-demo 1\n0 key 66 1\n";
    for (int frame = 0; frame < Frames; ++frame)
        for (int i = 0; i < 15; ++i)
            demo += std::to_string(frame) + " move " + std::to_string(100 + 20 * i) + " " +
                    std::to_string(200 + frame) + "\n";
    return demo;
}

/// Limits: the trace's lines are over 1 KB each, so 4000 bytes cut the fourth; the
/// recording is some 6 KB; a screenshot of the window takes far more than 8 KB; the
/// timedemo line (about 100 bytes) goes to a file that the limit leaves 40 bytes of
/// room in, and the witness recording fits under it.
std::vector<LostOutput> Rows() {
    return {
        {"TraceToFullDisk", Output::Trace, "/dev/full", 0, ENOSPC},
        {"TraceOverSizeLimit", Output::Trace, "@t.jsonl", 4000, EFBIG},
        {"RecordToFullDisk", Output::Record, "/dev/full", 0, ENOSPC},
        {"RecordOverSizeLimit", Output::Record, "@r.demo", 2000, EFBIG},
        {"ScreenshotToFullDisk", Output::Screenshot, "/dev/full", 0, ENOSPC},
        {"ScreenshotOverSizeLimit", Output::Screenshot, "@s.png", 8192, EFBIG},
        {"TimedemoLineToFullDisk", Output::Timedemo, "/dev/full", 0, ENOSPC},
        {"TimedemoLineOverSizeLimit", Output::Timedemo, "@out.txt", 16384, EFBIG},
    };
}

void PrintTo(const LostOutput& row, std::ostream* out) {
    *out << row.name;
}

class OutputFailure : public ::testing::TestWithParam<LostOutput> {};

TEST_P(OutputFailure, IsReportedOnceTheRunPlaysOnAndEndsWithCode3) {
    if (!GameRun::HaveDisplay())
        GTEST_SKIP() << "no X display";
    const LostOutput& row = GetParam();
    GameRun game;
    const std::string target = row.target[0] == '@' ? game.Path(row.target.substr(1)) : row.target;
    WriteAll(game.Path("played.demo"), PlayedDemo());

    std::vector<std::string> args = {"--timedemo", game.Path("played.demo"), "--frames",
                                     std::to_string(Frames)};
    std::string fileNamed = target;
    std::string kind;
    // Lines the timedemo's output file holds before the run; only whole ones.
    std::string stdoutBefore;
    switch (row.output) {
    case Output::Trace:
        args.insert(args.end(), {"--trace", target});
        kind = "trace file";
        break;
    case Output::Record:
        args.insert(args.end(), {"--record", target});
        kind = "demo file";
        break;
    case Output::Screenshot:
        args.insert(args.end(), {"--screenshot", target});
        kind = "screenshot";
        break;
    case Output::Timedemo:
        // The witness is the recording: its last event is delivered after the last frame.
        args.insert(args.end(), {"--record", game.Path("witness.demo")});
        kind = "timedemo line";
        fileNamed = "standard output (" + target + ")";
        if (row.sizeLimit > 0) {
            const std::string line = "an earlier line of this file\n";
            while (stdoutBefore.size() + line.size() <= static_cast<std::size_t>(row.sizeLimit) - 40)
                stdoutBefore += line;
            WriteAll(target, stdoutBefore);
        }
        game.SendStdoutTo(target);
        break;
    }
    game.LimitFileSize(row.sizeLimit);
    const int code = game.Run(args, GameRun::DataDir(), 300);
    ASSERT_NE(code, -1) << "no end within the time limit";
    EXPECT_EQ(code, 3) << game.Stderr();

    const std::vector<std::string> lines = Lines(game.Stderr());
    ASSERT_EQ(lines.size(), 1u) << "exactly one message:\n" << game.Stderr();
    const std::string& message = lines[0];
    EXPECT_EQ(message.rfind("rinkvane: " + fileNamed + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(kind), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(row.error)), std::string::npos) << message;

    // The run went on to its end.
    if (row.output == Output::Timedemo) {
        Demo witness;
        std::string error;
        ASSERT_TRUE(witness.Load(game.Path("witness.demo"), error)) << error;
        ASSERT_FALSE(witness.Events().empty());
        EXPECT_EQ(witness.Events().back().frame, static_cast<unsigned long>(Frames - 1));
    } else {
        EXPECT_EQ(game.Stdout().rfind("timedemo: " + std::to_string(Frames) + " frames in ", 0), 0u)
            << game.Stdout();
    }

    // What was written stays readable.
    if (row.target[0] != '@')
        return;
    const std::string written = ReadAll(target);
    EXPECT_LE(written.size(), static_cast<std::size_t>(row.sizeLimit));
    switch (row.output) {
    case Output::Trace: {
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back(), '\n') << "the file ends at a whole line";
        const std::vector<std::string> trace = Lines(written);
        for (std::size_t i = 0; i < trace.size(); ++i) {
            nlohmann::json line;
            ASSERT_NO_THROW(line = nlohmann::json::parse(trace[i])) << "line " << i + 1;
            EXPECT_EQ(line["frame"].get<unsigned long>(), i + 1);
        }
        EXPECT_LT(trace.size(), static_cast<std::size_t>(Frames));
        break;
    }
    case Output::Record: {
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back(), '\n') << "the file ends at a whole line";
        ExpectRecordingBeginsThePlayedDemo(target, game.Path("played.demo"));
        break;
    }
    case Output::Screenshot:
        EXPECT_EQ(written.size(), 0u) << "no part of a picture is left behind";
        break;
    case Output::Timedemo:
        EXPECT_EQ(written, stdoutBefore) << "the lines before stay, and no part of the line follows them";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, OutputFailure, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<LostOutput>& info) { return info.param.name; });

/// The timedemo line as scripts read it: its fields in their places, the frame-time
/// figures in the order their ranks give them, and the total the frames add up to.
TEST(TimedemoLine, GivesEveryFrameTimeFigureInRankOrder) {
    if (!GameRun::HaveDisplay())
        GTEST_SKIP() << "no X display";
    // The intro glide and the first frame make the times spread.
    constexpr int Played = 120;
    GameRun game;
    const int code = game.Run(
        {"--timedemo", RINKVANE_SOURCE_DIR "/bench/sessions/intro.demo", "--frames", std::to_string(Played)},
        GameRun::DataDir(), 300);
    ASSERT_EQ(code, 0) << game.Stderr();
    // Read back field by field, then written again in the line's own form: the same
    // text only when every field is there with its decimals. (No std::regex: GCC 12
    // warns inside it in the sanitized build.)
    const std::string out = game.Stdout();
    int frames = 0;
    double seconds = 0, fps = 0, minimum = 0, median = 0, maximum = 0, p95 = 0, p99 = 0;
    ASSERT_EQ(
        std::sscanf(out.c_str(),
                    "timedemo: %d frames in %lf s = %lf fps (frame ms min %lf median %lf max %lf p95 %lf "
                    "p99 %lf)",
                    &frames, &seconds, &fps, &minimum, &median, &maximum, &p95, &p99),
        8)
        << out;
    char again[256];
    std::snprintf(again, sizeof again,
                  "timedemo: %d frames in %.3f s = %.1f fps (frame ms min %.3f median %.3f max %.3f p95 %.3f "
                  "p99 %.3f)\n",
                  frames, seconds, fps, minimum, median, maximum, p95, p99);
    EXPECT_EQ(out, again);
    EXPECT_EQ(frames, Played);
    EXPECT_LE(minimum, median);
    EXPECT_LE(median, p95);
    EXPECT_LE(p95, p99);
    EXPECT_LE(p99, maximum);
    EXPECT_GT(minimum, 0.0);
    // The total lies between every frame at the least and every frame at the most, and
    // the rate is frames over it (both rounded to the printed digits).
    EXPECT_GE(seconds * 1000.0 + 0.5, Played * minimum);
    EXPECT_LE(seconds * 1000.0 - 0.5, Played * maximum);
    EXPECT_NEAR(fps, Played / seconds, 0.05 + Played / seconds * 0.001);
}

/// Closing the window is a normal end too: the lost trace still gives code 3.
TEST(OutputFailureWindowClosed, EndsWithCode3) {
    if (!GameRun::HaveDisplay())
        GTEST_SKIP() << "no X display";
    GameRun game;
    game.Start({"--trace", "/dev/full"});
    const unsigned long window = game.FindWindow();
    ASSERT_NE(window, 0u) << game.Stderr();
    // The first frame's line fails; the game plays on until the window is closed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (game.Stderr().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    GameRun::CloseWindow(window);
    EXPECT_EQ(game.Wait(60), 3) << game.Stderr();
    const std::vector<std::string> lines = Lines(game.Stderr());
    ASSERT_EQ(lines.size(), 1u) << game.Stderr();
    EXPECT_NE(lines[0].find("/dev/full: cannot write trace file"), std::string::npos) << lines[0];
}

/// The tick numbers of a trace's lines, in file order.
std::vector<unsigned long> TracedTicks(const std::string& text) {
    std::vector<unsigned long> ticks;
    for (const std::string& line : Lines(text))
        ticks.push_back(nlohmann::json::parse(line)["frame"].get<unsigned long>());
    return ticks;
}

TEST(TraceFile, EveryRunStartsItAfresh) {
    GameRun game;
    const std::string trace = game.Path("t.jsonl");
    const std::vector<unsigned long> fiveTicks = {1, 2, 3, 4, 5};
    // A longer trace from an earlier run is cut back, not left to trail the new lines.
    ASSERT_EQ(game.Run({"--headless", "--frames", "8", "--trace", trace}), 0) << game.Stderr();
    ASSERT_EQ(TracedTicks(ReadAll(trace)).size(), 8u);
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(game.Run({"--headless", "--frames", "5", "--trace", trace}), 0) << game.Stderr();
        EXPECT_EQ(TracedTicks(ReadAll(trace)), fiveTicks) << "after run " << run;
    }
}

TEST(TraceFile, GoesIntoAFifo) {
    GameRun game;
    const std::string fifo = game.Path("trace.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    game.Start({"--headless", "--frames", "5", "--trace", fifo});
    // The game's open waits for this reader, and the reader's end of file for the game's
    // last line.
    const int reader = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(reader, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(reader);
    EXPECT_EQ(game.Wait(60), 0) << game.Stderr();
    EXPECT_EQ(TracedTicks(text), (std::vector<unsigned long>{1, 2, 3, 4, 5}));
}

struct StartupCase {
    std::string name;
    std::vector<std::string> args;
    int code;
    std::string stdoutText;
    std::string stderrText;
};

void PrintTo(const StartupCase& row, std::ostream* out) {
    *out << row.name;
}

class StartupText : public ::testing::TestWithParam<StartupCase> {};

/// In an empty folder the data files are all missing. Each row ends before the game
/// really starts, so none of them is told of, not even by a refused demo, which is
/// looked at once the game has been built.
TEST_P(StartupText, InAFolderWithoutDataPrintsOnlyItsOwnText) {
    const StartupCase& row = GetParam();
    GameRun game;
    fs::create_directory(game.Path("empty"));
    const int code = game.Run(row.args, game.Path("empty"), 60);
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(game.Stdout(), row.stdoutText);
    EXPECT_EQ(game.Stderr(), row.stderrText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupText,
    ::testing::Values(
        StartupCase{"Help", {"--help"}, 0, Options::Usage(), ""},
        StartupCase{"ShortHelp", {"-h"}, 0, Options::Usage(), ""},
        StartupCase{"Version", {"--version"}, 0, std::string("rinkvane ") + ProgramVersion + "\n", ""},
        StartupCase{"UnknownOption", {"--bogus"}, 2, "", "rinkvane: unknown option '--bogus' (try --help)\n"},
        StartupCase{"BadValue",
                    {"--fps", "fast"},
                    2,
                    "",
                    "rinkvane: --fps needs a number of frames a second from 1 to 1000, not 'fast'\n"},
        StartupCase{"MissingDemo",
                    {"--play", "none.demo"},
                    2,
                    "",
                    "rinkvane: none.demo: cannot open demo file: No such file or directory\n"},
        // Bytes a terminal would act on or cannot show come out escaped.
        StartupCase{"BinaryValue",
                    {"--frames", "\x8e\xcd\x1b[2J"},
                    2,
                    "",
                    "rinkvane: --frames needs a whole number of frames from 0 to 4000000000, not "
                    "'\\x8e\\xcd\\x1b[2J'\n"}),
    [](const ::testing::TestParamInfo<StartupCase>& info) { return info.param.name; });

/// A folder whose data files are FIFOs without a writer: opening one to read waits for
/// ever. The command line is read before the game is built, so help, the version and a
/// refused option end at once beside them.
TEST(StartupText, TheCommandLineAloneOpensNoDataFile) {
    GameRun game;
    const std::string folder = game.Path("fifos");
    fs::create_directory(folder);
    for (const std::string name : ShippedDataFileNames())
        ASSERT_EQ(mkfifo((folder + "/" + name).c_str(), 0600), 0) << name;
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"--version"}, 0},
        {{"--bogus"}, 2},
        {{"--fps", "fast"}, 2},
        {{"--headless"}, 2},
        {{"--frames", "5", "--screenshot", folder}, 2},
    };
    for (const Case& c : cases) {
        const int code = game.Run(c.args, folder, 20);
        ASSERT_NE(code, -1) << c.args[0] << " waited on a data file";
        EXPECT_EQ(code, c.code) << c.args[0] << "\n" << game.Stderr();
    }
}

/// Started for real in the same empty folder, the game tells of each missing file
/// once, and plays.
/// What a start without the data files says, each file named by its path in `folder`
/// ("" for the working folder).
std::vector<std::string> MissingDataLines(const std::string& folder) {
    // A missing vertex file leaves nothing to read from its normals file.
    std::vector<std::string> lines = {
        "hockeyRoomData.txt is missing; no room is drawn",
        "hockeyBoardData.txt is missing; no board is drawn",
        "corridor.bmp: cannot open (No such file or directory)",
        "chineseart.bmp: cannot open (No such file or directory)",
        "hockeyboard.bmp: cannot open (No such file or directory)",
        "puck.bmp: cannot open (No such file or directory)",
        "stroke.wav: cannot open (No such file or directory); that sound stays silent",
        "strike.wav: cannot open (No such file or directory); that sound stays silent",
        "wall.wav: cannot open (No such file or directory); that sound stays silent",
        "pucks.wav: cannot open (No such file or directory); that sound stays silent",
        "goal.wav: cannot open (No such file or directory); that sound stays silent",
        "win.wav: cannot open (No such file or directory); that sound stays silent",
    };
    for (std::string& line : lines)
        line = "rinkvane: " + folder + line;
    return lines;
}

TEST(StartupText, AStartWithoutDataReportsEachMissingFileOnce) {
    if (!GameRun::HaveDisplay())
        GTEST_SKIP() << "no X display";
    GameRun game;
    fs::create_directory(game.Path("empty"));
    ASSERT_EQ(game.Run({"--frames", "3"}, game.Path("empty"), 120), 0) << game.Stderr();
    EXPECT_EQ(Lines(game.Stderr()), MissingDataLines(""));
}

TEST(StartupText, DataNamesTheFolderTheFilesAreReadFromAndTheLastOneCounts) {
    if (!GameRun::HaveDisplay())
        GTEST_SKIP() << "no X display";
    GameRun game;
    fs::create_directory(game.Path("empty"));
    ASSERT_EQ(
        game.Run({"--data", "elsewhere", "--data", GameRun::DataDir(), "--frames", "3", "--trace", "t.jsonl"},
                 game.Path("empty"), 120),
        0)
        << game.Stderr();
    EXPECT_EQ(game.Stderr(), "");
    // Output files are still named from the folder the game runs in.
    EXPECT_EQ(game.ReadTrace("empty/t.jsonl").size(), 3u);

    ASSERT_EQ(game.Run({"--data", "elsewhere", "--frames", "3"}, game.Path("empty"), 120), 0)
        << game.Stderr();
    EXPECT_EQ(Lines(game.Stderr()), MissingDataLines("elsewhere/"));
}

} // namespace

namespace {

/// Two names for one file, by every route: the run is refused with code 2 before
/// anything is written, so every file that was there is as it was, byte for byte, and
/// every file the run made for its outputs is gone again. The settings file is one of
/// the files, for a run that keeps its choices; devices that take any number of
/// writers are no such pair.
struct SharedFile {
    std::string name;
    /// "@name" is the file `name` in the run's scratch folder, whose "config" folder is
    /// the run's XDG_CONFIG_HOME.
    std::vector<std::string> args;
    /// Files made before the run: name and bytes.
    std::vector<std::pair<std::string, std::string>> before;
    /// Symbolic links made before the run: {name, where it leads}.
    std::vector<std::pair<std::string, std::string>> symlinks;
    /// A hard link made before the run: {existing, new name}.
    std::pair<std::string, std::string> link;
    int code;
    /// The options the message must name; none for a run that goes on.
    std::vector<std::string> named;
};

void PrintTo(const SharedFile& row, std::ostream* out) {
    *out << row.name;
}

const std::string AShortDemo = "rinkvane-demo 1\n0 key 66 1\n";
const std::string SettingsPath = "config/rinkvane/settings";
const std::string SomeSettings = "rinkvane-settings 1\nplayers=2\n";
const std::string Earlier = "an earlier run's line\n";

std::vector<std::string> Args(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<SharedFile> SharedFileRows() {
    // A headless run, and one that keeps its choices: a window, no demo.
    const auto with = [](std::vector<std::string> more) {
        return Args({"--headless", "--frames", "3"}, more);
    };
    const auto windowed = [](std::vector<std::string> more) { return Args({"--frames", "3"}, more); };
    return {
        // The same name.
        {"PlayAndTrace",
         {"--headless", "--play", "@d.demo", "--trace", "@d.demo"},
         {{"d.demo", AShortDemo}},
         {},
         {},
         2,
         {"--play", "--trace"}},
        {"PlayAndSoundTo",
         {"--headless", "--play", "@d.demo", "--sound-to", "@d.demo"},
         {{"d.demo", AShortDemo}},
         {},
         {},
         2,
         {"--play", "--sound-to"}},
        {"TraceAndRecordNotThereYet",
         with({"--trace", "@x", "--record", "@x"}),
         {},
         {},
         {},
         2,
         {"--record", "--trace"}},
        {"TraceAndRecordThere",
         with({"--trace", "@x", "--record", "@x"}),
         {{"x", Earlier}},
         {},
         {},
         2,
         {"--record", "--trace"}},
        {"TraceAndSoundTo",
         with({"--trace", "@x", "--sound-to", "@x"}),
         {},
         {},
         {},
         2,
         {"--trace", "--sound-to"}},
        {"ScreenshotAndTrace",
         windowed({"--screenshot", "@x.png", "--trace", "@x.png"}),
         {},
         {},
         {},
         2,
         {"--trace", "--screenshot"}},
        // Through a link, to a file there and to one not there yet, whichever output
        // is opened first.
        {"TraceAndRecordThroughALink",
         with({"--trace", "@x", "--record", "@lx"}),
         {{"x", Earlier}},
         {{"lx", "x"}},
         {},
         2,
         {"--record", "--trace"}},
        {"PlayAndRecordThroughALink",
         {"--headless", "--play", "@d.demo", "--record", "@ld"},
         {{"d.demo", AShortDemo}},
         {{"ld", "d.demo"}},
         {},
         2,
         {"--play", "--record"}},
        {"SoundToAndTraceThroughALinkToNoFileYet",
         with({"--sound-to", "@t.wav", "--trace", "@link.jsonl"}),
         {},
         {{"link.jsonl", "t.wav"}},
         {},
         2,
         {"--trace", "--sound-to"}},
        {"TraceAndRecordThroughALinkToNoFileYet",
         with({"--trace", "@x", "--record", "@lx"}),
         {},
         {{"lx", "x"}},
         {},
         2,
         {"--record", "--trace"}},
        // A hard link, and a path through "..".
        {"HardLinkedRecordAndTrace",
         with({"--record", "@a.demo", "--trace", "@b.jsonl"}),
         {{"a.demo", AShortDemo}},
         {},
         {"a.demo", "b.jsonl"},
         2,
         {"--record", "--trace"}},
        {"ThroughParentFolder",
         with({"--trace", "@t.jsonl", "--record", "@sub/../t.jsonl"}),
         {{"sub/keep", ""}},
         {},
         {},
         2,
         {"--record", "--trace"}},
        {"ThroughParentFolderThere",
         with({"--trace", "@t.jsonl", "--record", "@sub/../t.jsonl"}),
         {{"sub/keep", ""}, {"t.jsonl", Earlier}},
         {},
         {},
         2,
         {"--record", "--trace"}},
        // The settings file, which the run writes as it ends.
        {"TraceIsTheSettingsFile",
         windowed({"--trace", "@" + SettingsPath}),
         {{SettingsPath, SomeSettings}},
         {},
         {},
         2,
         {"--trace", "the settings file"}},
        {"RecordIsALinkToTheSettingsFile",
         windowed({"--record", "@s.link"}),
         {{SettingsPath, SomeSettings}},
         {{"s.link", SettingsPath}},
         {},
         2,
         {"--record", "the settings file"}},
        {"SoundToIsTheSettingsFileNotThereYet",
         windowed({"--sound-to", "@" + SettingsPath}),
         {},
         {},
         {},
         2,
         {"--sound-to", "the settings file"}},
        {"ScreenshotIsALinkToTheSettingsFileNotThereYet",
         windowed({"--screenshot", "@s.link"}),
         {},
         {{"s.link", SettingsPath}},
         {},
         2,
         {"--screenshot", "the settings file"}},
        {"TraceIsTheSettingsFileThroughParentFolder",
         windowed({"--trace", "@config/../" + SettingsPath}),
         {{SettingsPath, SomeSettings}},
         {},
         {},
         2,
         {"--trace", "the settings file"}},
        // Character devices are shared by design; a run without settings keeps no file.
        {"DevNullTwice", with({"--trace", "/dev/null", "--record", "/dev/null"}), {}, {}, {}, 0, {}},
        {"HeadlessRunKeepsNoSettings", with({"--trace", "@" + SettingsPath}), {}, {}, {}, 0, {}},
    };
}

/// Every file, link and folder under `folder` with what it holds (a link: where it
/// leads), but the run's own standard output and error.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (name == "stdout.txt" || name == "stderr.txt")
            continue;
        const fs::file_status status = entry.symlink_status();
        contents[name] = fs::is_symlink(status)     ? "-> " + fs::read_symlink(entry.path()).string()
                         : fs::is_directory(status) ? "folder"
                                                    : ReadAll(entry.path().string());
    }
    return contents;
}

class OneFileForTwo : public ::testing::TestWithParam<SharedFile> {};

TEST_P(OneFileForTwo, IsRefusedBeforeAnythingIsWritten) {
    const SharedFile& row = GetParam();
    GameRun game;
    game.SetConfigHome(game.Path("config"));
    fs::create_directories(game.Path("sub"));
    fs::create_directories(game.Path("config/rinkvane"));
    for (const auto& file : row.before)
        WriteAll(game.Path(file.first), file.second);
    for (const auto& link : row.symlinks)
        fs::create_symlink(link.second, game.Path(link.first));
    if (!row.link.first.empty())
        fs::create_hard_link(game.Path(row.link.first), game.Path(row.link.second));
    std::vector<std::string> args;
    for (const std::string& a : row.args)
        args.push_back(a[0] == '@' ? game.Path(a.substr(1)) : a);
    const std::map<std::string, std::string> before = Contents(game.Path(""));
    // Refused before a window would open: no display is needed.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    if (row.code == 2)
        unsetenv("DISPLAY");
    const int code = game.Run(args, GameRun::DataDir(), 60);
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(code, row.code) << game.Stderr();
    if (row.code != 2)
        return;
    const std::vector<std::string> lines = Lines(game.Stderr());
    ASSERT_EQ(lines.size(), 1u) << game.Stderr();
    EXPECT_NE(lines[0].find("name one file"), std::string::npos) << lines[0];
    for (const std::string& option : row.named)
        EXPECT_NE(lines[0].find(option + " "), std::string::npos) << option << " in " << lines[0];
    EXPECT_EQ(Contents(game.Path("")), before) << "a file was made or changed";
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, OneFileForTwo, ::testing::ValuesIn(SharedFileRows()),
                         [](const ::testing::TestParamInfo<SharedFile>& info) { return info.param.name; });

/// The screenshot's file is opened with the others, at the start, but written only as
/// the last frame is drawn: a run that never gets there (no display here) leaves no
/// file it made, and a file that was there as it was.
TEST(ScreenshotFile, ARunThatDrawsNoFrameLeavesNoneBehind) {
    GameRun game;
    WriteAll(game.Path("there.png"), Earlier);
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const int made =
        game.Run({"--frames", "3", "--screenshot", game.Path("new.png")}, GameRun::DataDir(), 60);
    const int there =
        game.Run({"--frames", "3", "--screenshot", game.Path("there.png")}, GameRun::DataDir(), 60);
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(made, ExitCode::NoDisplay);
    EXPECT_EQ(there, ExitCode::NoDisplay);
    EXPECT_FALSE(fs::exists(game.Path("new.png")));
    EXPECT_EQ(ReadAll(game.Path("there.png")), Earlier);
}

/// An output that is a FIFO: with no reader it waits a few seconds, then is refused
/// (the screenshot, written as the run ends, is lost output instead); a reader that
/// stops reading makes it lost output after the same wait; a reader that reads gets
/// everything. Never a hang. The runs wait one second (RINKVANE_OUTPUT_WAIT), but for
/// one that keeps the game's own five.
enum class FifoReader { None, Stalled, Reads };

struct FifoOutput {
    std::string name;
    /// The output option; its file is the FIFO.
    std::string option;
    FifoReader reader;
    int code;
    /// What the one message holds; empty for none.
    std::string message;
    /// The wait the run is given; 0 for the game's own.
    int waitSeconds = 1;
};

void PrintTo(const FifoOutput& row, std::ostream* out) {
    *out << row.name;
}

std::vector<FifoOutput> FifoRows() {
    const std::string noReader = "no reader opened the FIFO within 1 second";
    const std::string stalled = "the reader took nothing for 1 second";
    return {
        {"TraceNoReaderWaitsFiveSecondsUnlessTold", "--trace", FifoReader::None, 2,
         "cannot open trace file for writing: no reader opened the FIFO within 5 seconds", 0},
        {"TraceNoReader", "--trace", FifoReader::None, 2, "cannot open trace file for writing: " + noReader},
        {"RecordNoReader", "--record", FifoReader::None, 2, "cannot open demo file for writing: " + noReader},
        {"SoundToNoReader", "--sound-to", FifoReader::None, 2,
         "cannot open sound file for writing: " + noReader},
        {"ScreenshotNoReader", "--screenshot", FifoReader::None, 2,
         "cannot open screenshot file for writing: " + noReader},
        {"TraceStalledReader", "--trace", FifoReader::Stalled, 3, "cannot write trace file: " + stalled},
        {"RecordStalledReader", "--record", FifoReader::Stalled, 3, "cannot write demo file: " + stalled},
        {"SoundToStalledReader", "--sound-to", FifoReader::Stalled, 3, "cannot write sound file: " + stalled},
        {"ScreenshotStalledReader", "--screenshot", FifoReader::Stalled, 3,
         "cannot write the screenshot: " + stalled},
        {"TraceRead", "--trace", FifoReader::Reads, 0, ""},
        {"SoundToRead", "--sound-to", FifoReader::Reads, 0, ""},
    };
}

class FifoOutputs : public ::testing::TestWithParam<FifoOutput> {};

TEST_P(FifoOutputs, WaitABoundedTimeForTheirReader) {
    const FifoOutput& row = GetParam();
    const bool screenshot = row.option == "--screenshot";
    if (screenshot && !GameRun::HaveDisplay())
        GTEST_SKIP() << "no X display";
    GameRun game;
    const std::string fifo = game.Path("out.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Enough of every output to fill a pipe's 64 KB: a trace line is over 1 KB, a tick
    // of sound 3.2 KB, a recorded move some 15 bytes, the screenshot far more.
    constexpr int Ticks = 2000;
    std::string demo = "rinkvane-demo 1\n0 key 66 1\n";
    for (int tick = 0; tick < Ticks; ++tick)
        for (int i = 0; i < 10; ++i)
            demo += std::to_string(tick) + " move " + std::to_string(100 + i) + " 200\n";
    WriteAll(game.Path("played.demo"), demo);
    std::vector<std::string> args = {
        "--play", game.Path("played.demo"), "--frames", std::to_string(Ticks), row.option, fifo};
    if (screenshot)
        args[3] = "3";
    else
        args.push_back("--headless");

    int stalledEnd = -1;
    if (row.reader == FifoReader::Stalled)
        stalledEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::string received;
    std::thread reader;
    if (row.reader == FifoReader::Reads)
        reader = std::thread([&] { received = ReadAll(fifo); });
    if (row.waitSeconds > 0)
        setenv("RINKVANE_OUTPUT_WAIT", std::to_string(row.waitSeconds).c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    const int code = game.Run(args, GameRun::DataDir(), 120);
    unsetenv("RINKVANE_OUTPUT_WAIT");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (reader.joinable()) {
        // A reader still waiting for a writer that never came is let go.
        const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (release >= 0)
            close(release);
        reader.join();
    }
    if (stalledEnd >= 0)
        close(stalledEnd);
    ASSERT_NE(code, -1) << "hung";
    EXPECT_EQ(code, row.code) << game.Stderr();
    EXPECT_LT(seconds, 60.0);
    const std::vector<std::string> lines = Lines(game.Stderr());
    if (row.message.empty()) {
        EXPECT_TRUE(lines.empty()) << game.Stderr();
        if (row.option == "--trace")
            EXPECT_EQ(Lines(received).size(), static_cast<std::size_t>(Ticks));
        else
            EXPECT_EQ(received.size(), 44u + Ticks * 800u * 2u * 2u)
                << "a WAV header and 800 stereo samples a tick";
        return;
    }
    // At least the wait, for a reader that never came or never read.
    EXPECT_GE(seconds, (row.waitSeconds > 0 ? row.waitSeconds : 5) - 0.5);
    ASSERT_EQ(lines.size(), 1u) << game.Stderr();
    EXPECT_EQ(lines[0].rfind("rinkvane: " + fifo + ": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(row.message), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, FifoOutputs, ::testing::ValuesIn(FifoRows()),
                         [](const ::testing::TestParamInfo<FifoOutput>& info) { return info.param.name; });

/// Started with standard output or standard error closed, the game's first file must
/// not take its number: the timedemo line must not land in the trace, nor a warning in
/// the recording.
struct ClosedStandard {
    std::string name;
    int closed;
};

class ClosedStandardDescriptor : public ::testing::TestWithParam<ClosedStandard> {};

TEST_P(ClosedStandardDescriptor, NoOutputFileReceivesWhatWasMeantForIt) {
    if (!GameRun::HaveDisplay())
        GTEST_SKIP() << "no X display";
    GameRun game;
    // In a folder without data the game warns of every missing file.
    fs::create_directory(game.Path("empty"));
    WriteAll(game.Path("played.demo"), AShortDemo + "2 key 76 1\n");
    game.CloseAtStart(GetParam().closed, true);
    const int code = game.Run({"--timedemo", game.Path("played.demo"), "--frames", "5", "--trace",
                               game.Path("t.jsonl"), "--record", game.Path("r.demo")},
                              game.Path("empty"), 120);
    EXPECT_EQ(code, 0);
    const std::vector<std::string> trace = Lines(ReadAll(game.Path("t.jsonl")));
    ASSERT_EQ(trace.size(), 5u);
    for (const std::string& line : trace)
        EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
    Demo recorded;
    std::string error;
    ASSERT_TRUE(recorded.Load(game.Path("r.demo"), error)) << error;
    EXPECT_EQ(recorded.Events().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Each, ClosedStandardDescriptor,
                         ::testing::Values(ClosedStandard{"Stdout", 1}, ClosedStandard{"Stderr", 2}),
                         [](const ::testing::TestParamInfo<ClosedStandard>& info) {
                             return info.param.name;
                         });

} // namespace
