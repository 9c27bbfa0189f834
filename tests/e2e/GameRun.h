#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Picture.h"
#include "ScratchFolder.h"

/// Skips a test that needs the X display (the test command starts Xvfb) where none is set.
#define REQUIRE_DISPLAY()                                                                                    \
    if (!GameRun::HaveDisplay())                                                                             \
    GTEST_SKIP() << "no X display"

/// The real game binary run as a player meets it: its own process, a real window
/// on the test display, its trace and screenshot read back afterwards.
class GameRun {
public:
    /// With a fresh scratch folder for this run's files, removed at destruction.
    GameRun() = default;
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Starts the game with these arguments in `workingDir` (the shipped data folder
    /// by default). stdout and stderr go to files in the scratch folder. Unless the
    /// arguments name a pace (--fps, --unpaced) or KeepTheGamesPace was called, the
    /// run is unpaced: a live game keeps 60 ticks a second of its own, and a test
    /// wants its ticks as fast as frames come.
    void Start(const std::vector<std::string>& args, const std::string& workingDir = DataDir());
    /// Waits for the process to end; returns its exit code, or -1 (and kills it) on
    /// timeout, or 128 + signal if a signal ended it.
    int Wait(double timeoutSeconds = 600.0);
    /// The running game's process, for a test that ends it as a crash would.
    int Pid() const { return m_pid; }
    /// Start, then Wait.
    int Run(const std::vector<std::string>& args, const std::string& workingDir = DataDir(),
            double timeoutSeconds = 600.0);
    /// Runs the game with `args` for `frames` frames and reads the picture of the last one,
    /// saved as `name` in the scratch folder, into `shot`.
    ::testing::AssertionResult Screenshot(std::vector<std::string> args, int frames, const std::string& name,
                                          Picture& shot, const std::string& workingDir = DataDir());

    /// The game's top-level X window, waiting for it to be mapped; 0 on timeout.
    unsigned long FindWindow(double timeoutSeconds = 30.0);
    /// Sends WM_DELETE_WINDOW, as a window manager does when the close box is hit.
    static void CloseWindow(unsigned long window);
    /// Client-area size and position of an X window.
    static bool WindowGeometry(unsigned long window, int& x, int& y, int& width, int& height);
    /// Runs `xdotool <arguments>`; true when it exits 0.
    static bool Xdotool(const std::string& arguments);

    /// For the runs started from now on: standard output is appended to `path` (kept
    /// as it is) instead of going to the run's own file; empty for the run's own.
    void SendStdoutTo(const std::string& path) { m_stdoutPath = path; }
    /// For the runs started from now on: no file the game writes may grow past
    /// `bytes` (RLIMIT_FSIZE); 0 for no limit.
    void LimitFileSize(long long bytes) { m_fileSizeLimit = bytes; }
    /// For the runs started from now on: the game starts with standard output (1) or
    /// standard error (2) closed, as `>&-` and `2>&-` leave them; false for open again.
    void CloseAtStart(int descriptor, bool closed) { m_closed[descriptor == 1 ? 0 : 1] = closed; }

    /// For the runs started from now on: no --unpaced is added, so a live game keeps
    /// its own pace.
    void KeepTheGamesPace() { m_ownPace = true; }

    /// For the runs started from now on: the folder the game keeps its settings under
    /// (XDG_CONFIG_HOME). Without one each run gets a new empty folder of its own, so
    /// no run reads what another remembered, nor a person's own settings.
    void SetConfigHome(const std::string& folder) { m_configHome = folder; }

    /// Leaves the scratch folder behind, to look at a failing run's files.
    void Keep() { m_scratch.Keep(); }
    std::string Path(const std::string& name) const { return m_scratch.Path(name); }
    std::string Stderr() const;
    std::string Stdout() const;
    /// Every JSON line of a finished trace file.
    std::vector<nlohmann::json> ReadTrace(const std::string& name) const;
    /// The whole lines of a trace a running game is still writing. A reader can see
    /// a line's one write in part (the kernel copies it a page at a time), so a last
    /// line without its line end is left for the next read.
    std::vector<nlohmann::json> ReadTraceSoFar(const std::string& name) const;
    /// The same without the measured frame rate, which no other run can repeat.
    std::vector<nlohmann::json> ReadTraceWithoutRate(const std::string& name) const;
    /// Waits until the trace `name` a running game is writing satisfies `done`, however
    /// slowly the game runs (a sanitized build on a busy machine draws a few frames a
    /// second); false after `timeoutSeconds`. Input that must fall in ticks of its own
    /// waits for its effect so: a stalled frame takes keys pressed far apart in one tick.
    bool WaitForTrace(const std::string& name,
                      const std::function<bool(const std::vector<nlohmann::json>&)>& done,
                      double timeoutSeconds = 180.0) const;
    /// Waits until the last line of the trace `name` satisfies `done`.
    bool WaitForLastLine(const std::string& name, const std::function<bool(const nlohmann::json&)>& done,
                         double timeoutSeconds = 180.0) const;

    static std::string DataDir();
    static std::string SourceDir();
    static bool HaveDisplay();

private:
    ScratchFolder m_scratch;
    int m_pid = -1;
    std::string m_stdoutPath;
    long long m_fileSizeLimit = 0;
    /// Standard output and standard error closed at the start.
    bool m_closed[2] = {false, false};
    std::string m_configHome;
    int m_starts = 0;
    bool m_ownPace = false;
};

/// Whether `text` is safe on a terminal: valid UTF-8 without control characters
/// other than the line feed.
bool IsCleanText(const std::string& text);

/// Lines of text, each ended by a line feed; a last line without one counts too.
std::vector<std::string> Lines(const std::string& text);

/// A recording cut short at `recordedPath` still parses, and holds the first events of
/// the demo at `playedPath`, which it recorded, each as it was played.
void ExpectRecordingBeginsThePlayedDemo(const std::string& recordedPath, const std::string& playedPath);

/// The default window's height, which the panel's lines are placed in.
constexpr int DefaultWindowHeight = 800;

/// Top-left based pixel row of the baseline of the panel's line `row` (4 is the step
/// dS, 3 the velocity, 2 the frame rate, -5 the user's score) in a window
/// `windowHeight` pixels high.
int PanelRowY(int row, int windowHeight = DefaultWindowHeight);

/// The start menu's items, top to bottom, as MenuItem numbers them.
enum class MenuRow { Players, Computer, Rules, Volume, Start };

/// A point inside the start menu's row for `row` in the default window, top-left
/// based as xdotool takes it: the box scene/StartMenu.cpp lays out at the lower left
/// with the text at its first scale (18-pixel lines, rows 22 high, 9 pixels of padding,
/// 54 pixels up from the bottom; a title row over the items and two hint rows under them).
void MenuRowPoint(MenuRow row, int& x, int& y);

/// How far a picture strays from a reference inside one rectangle of both.
struct PictureDifference {
    long compared = 0;
    /// Pixels not exactly alike.
    long changed = 0;
    /// Pixels off by more than the tolerance in some channel.
    long far = 0;
    /// Pixels in the largest 4-connected patch of far ones: a lone thin edge drawn a
    /// pixel aside makes many small patches, a missing or moved object one big one.
    long largestPatch = 0;

    double FarFraction() const { return compared > 0 ? static_cast<double>(far) / compared : 0.0; }
    /// Both rectangles' counts together; a patch cut by the border between them
    /// counts as two.
    PictureDifference& operator+=(const PictureDifference& other);
};

/// Compares [x0, x1) x [y0, y1) of two pictures of the same size.
PictureDifference ComparePictures(const Picture& actual, const Picture& reference, int x0, int y0, int x1,
                                  int y1, int tolerance = 24);

/// A picture to look at: black where the two agree, grey where they differ by at most
/// the tolerance, red where they differ by more.
Picture DifferencePicture(const Picture& actual, const Picture& reference, int tolerance = 24);
