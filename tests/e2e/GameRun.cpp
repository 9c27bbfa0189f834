/*
 * Runs the game as a child process and gives tests the means to watch it, send it input and judge
 * what it leaves behind. Static objects prepare the environment before main, and each game
 * inherits it through fork. Start puts the child's process id in m_pid; Wait, FindWindow and the
 * destructor work on that id, so a started game is waited for before the next Start. Its output,
 * traces and pictures land in files in the run's own folder, which the reading methods open afresh
 * at each call. The window helpers each open a short X connection of their own. The free functions
 * at the end work out click points, compare pictures and check texts and demos.
 */
#include "GameRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "Demo.h"
#include "Files.h"
#include "OwnXServer.h"
#include "ShippedData.h"
#include "TraceWriter.h"

namespace {
// Every run plays its sound into OpenAL's null output, which takes it and plays nothing:
// no test depends on, or sounds through, the machine's audio device, and none meets the
// message of a machine without one unless it asks for that.
const bool s_nullAudio = setenv("ALSOFT_DRIVERS", "null", 1) == 0;
// No game this program starts, however it starts it, reads or writes the settings of
// the person running the tests: this folder is theirs instead (GameRun gives each run
// one of its own), and it goes when the program ends.
const ScratchFolder s_configHome;
// Has to stand after s_configHome: objects in one source file are built from top to bottom, and
// this one uses that folder's path.
const bool s_scratchConfig = setenv("XDG_CONFIG_HOME", s_configHome.Folder().c_str(), 1) == 0;

/// A test that sends input runs on a display of its own where tests run side by side
/// (ctest sets RINKVANE_TEST_PRIVATE_DISPLAY): on a shared one another test's window
/// could open over its window and take its clicks, or take its keyboard focus. The
/// server is the shared one's kind, and goes when the program ends.
struct PrivateDisplay {
    PrivateDisplay() {
        if (std::getenv("RINKVANE_TEST_PRIVATE_DISPLAY") == nullptr)
            return;
        server = std::make_unique<OwnXServer>(std::vector<std::string>{"-noreset"}, "1280x1024x24");
        // With no server started, DISPLAY keeps its old value and the tests go on with whatever
        // display that names.
        if (!server->Display().empty())
            setenv("DISPLAY", server->Display().c_str(), 1);
    }
    std::unique_ptr<OwnXServer> server;
};
// Built before main, so DISPLAY is already changed when the first test reads it or the first game
// inherits it.
const PrivateDisplay s_privateDisplay;

/// The process a window says it belongs to (_NET_WM_PID), or -1.
long WindowPid(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // A missing property also returns Success, with type None, so the type, format and count are
    // checked before the data is read. Xlib hands over format 32 items as longs, even where a long
    // has 64 bits, hence the cast to long.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && type == XA_CARDINAL && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data != nullptr)
        XFree(data);
    return pid;
}

/// Depth-first search for a mapped window whose name is exactly `title` and that
/// belongs to the process `pid`: tests run side by side share the display, and each
/// looks for its own game's window.
Window FindNamed(Display* display, Window root, const char* title, long pid) {
    // Xlib gives back the child list in memory of its own, freed below once the loop and the
    // searches under it are done.
    Window parent = 0, rootReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        // The cheap name test comes first; the attributes and the process id are asked for only
        // when the title fits.
        if (XFetchName(display, children[i], &name) && name) {
            if (std::string(name) == title && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && WindowPid(display, children[i]) == pid)
                found = children[i];
            XFree(name);
        }
        // Window managers often put a program's window inside a frame window, so looking at the
        // root's direct children alone would miss it.
        if (!found)
            found = FindNamed(display, children[i], title, pid);
    }
    if (children)
        XFree(children);
    return found;
}
} // namespace

GameRun::~GameRun() {
    // Wait sets m_pid to -1 once the child is collected, so only a game still uncollected is
    // killed here. The waitpid after the kill keeps it from staying behind as a zombie.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

std::string GameRun::DataDir() {
    return ShippedDataFolder();
}
std::string GameRun::SourceDir() {
    return RINKVANE_SOURCE_DIR;
}
bool GameRun::HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

void GameRun::Start(const std::vector<std::string>& args, const std::string& workingDir) {
    const bool namesAPace = std::any_of(
        args.begin(), args.end(), [](const std::string& a) { return a == "--fps" || a == "--unpaced"; });
    // The game runs unpaced unless the test set m_ownPace or named a pace itself.
    const bool unpaced = !m_ownPace && !namesAPace;
    const std::string out = Path("stdout.txt");
    const std::string err = Path("stderr.txt");
    // Without a folder set by the test, each start gets a new number, so a second game of the same
    // GameRun does not find settings the first one saved. Setting m_configHome makes the starts
    // share one folder.
    const std::string configHome =
        m_configHome.empty() ? Path("config-" + std::to_string(m_starts++)) : m_configHome;
    m_pid = fork();
    if (m_pid == 0) {
        // The child leaves through _exit, not exit, so it runs none of the test program's
        // destructors, which would remove folders the parent still uses. Its codes reach Wait as
        // ordinary exit codes: 126 for the folder or environment, 125 for the size limit, 127 for
        // a failed exec.
        if (chdir(workingDir.c_str()) != 0 || setenv("XDG_CONFIG_HOME", configHome.c_str(), 1) != 0)
            _exit(126);
        // The run's own file is emptied at each start, so Stdout gives the latest run's text. A
        // path set by the test is appended to instead, and Stdout does not read it.
        const int outFd = m_stdoutPath.empty()
                              ? open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                              : open(m_stdoutPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Set in the child, so the test program stays unlimited; the limit outlives execv and
        // covers the redirected output files too.
        if (m_fileSizeLimit > 0) {
            const rlimit limit = {static_cast<rlim_t>(m_fileSizeLimit), static_cast<rlim_t>(m_fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(125);
        }
        dup2(outFd, 1);
        dup2(errFd, 2);
        // Closing comes after the dup2 calls, which would otherwise open the descriptors again.
        if (m_closed[0])
            close(1);
        if (m_closed[1])
            close(2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(RINKVANE_BINARY));
        // First, so it takes no option's place as a value and leaves a missing value missing.
        if (unpaced)
            argv.push_back(const_cast<char*>("--unpaced"));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RINKVANE_BINARY, argv.data());
        // Reached only when execv fails, since a successful one does not return.
        _exit(127);
    }
}

// Needs a game from Start, and collects it once. Gives the exit code, 128 plus the signal number
// for a game ended by a signal (SIGKILL, 9, gives 137), or -1 for one that had to be killed at the
// timeout.
int GameRun::Wait(double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (true) {
        // Asked before the deadline is looked at, so a game that has already ended is reported
        // with its own code even if the time is up.
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

int GameRun::Run(const std::vector<std::string>& args, const std::string& workingDir, double timeoutSeconds) {
    Start(args, workingDir);
    return Wait(timeoutSeconds);
}

::testing::AssertionResult GameRun::Screenshot(std::vector<std::string> args, int frames,
                                               const std::string& name, Picture& shot,
                                               const std::string& workingDir) {
    // The arguments are a copy, so adding the options leaves the caller's list as it was.
    args.insert(args.end(), {"--frames", std::to_string(frames), "--screenshot", Path(name)});
    const int code = Run(args, workingDir);
    if (code != 0)
        return ::testing::AssertionFailure() << "the game ended with " << code << ":\n" << Stderr();
    if (!shot.Load(Path(name)))
        return ::testing::AssertionFailure() << "no picture in " << Path(name);
    return ::testing::AssertionSuccess();
}

// Call after Start, as the search matches on m_pid. The window appears some time after the process
// does, so the tree is searched again every 50 ms; 0 means no display or no window in time.
unsigned long GameRun::FindWindow(double timeoutSeconds) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    Window found = 0;
    while (!found && std::chrono::steady_clock::now() < deadline) {
        found = FindNamed(display, DefaultRootWindow(display), "Rinkvane", m_pid);
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(display);
    return found;
}

void GameRun::CloseWindow(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // This is the message a window manager sends for its close button: a request the game can
    // answer by ending in its own way, unlike a kill.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

bool GameRun::WindowGeometry(unsigned long window, int& x, int& y, int& width, int& height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XWindowAttributes attributes;
    const bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
    if (ok) {
        Window child = 0;
        // The attributes' own x and y count from the parent, which may be a window manager's
        // frame, so the window's corner is translated to root coordinates instead.
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        width = attributes.width;
        height = attributes.height;
    }
    XCloseDisplay(display);
    return ok;
}

bool GameRun::Xdotool(const std::string& arguments) {
    // Tests run side by side share one display, whose pointer and keyboard focus
    // another test's window would take from this one.
    if (std::getenv("RINKVANE_TEST_SIDE_BY_SIDE") != nullptr) {
        // Marks the test as failed even where the caller ignores the returned false.
        ADD_FAILURE() << "this test sends input to the display: list its suite among E2E_INPUT_SUITES in "
                         "tests/CMakeLists.txt, so it runs on a display of its own";
        return false;
    }
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    // True only for exit status 0, so a missing xdotool counts as a failure too. The arguments go
    // through the shell, which splits them into words.
    return std::system(command.c_str()) == 0;
}

std::string GameRun::Stderr() const {
    return ReadFileBytes(Path("stderr.txt"));
}
std::string GameRun::Stdout() const {
    return ReadFileBytes(Path("stdout.txt"));
}

namespace {

std::vector<nlohmann::json> ParseTrace(const std::string& text, bool wholeLinesOnly) {
    std::vector<std::string> texts = Lines(text);
    // A game still writing may have put down only part of its last line.
    if (wholeLinesOnly && !text.empty() && text.back() != '\n')
        texts.pop_back();
    std::vector<nlohmann::json> lines;
    for (const std::string& line : texts)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

} // namespace

// For a game that has ended: a last line cut short is parsed like the others and throws.
std::vector<nlohmann::json> GameRun::ReadTrace(const std::string& name) const {
    return ParseTrace(ReadFileBytes(Path(name)), false);
}

// For a game still running: an unfinished last line is left for a later read.
std::vector<nlohmann::json> GameRun::ReadTraceSoFar(const std::string& name) const {
    return ParseTrace(ReadFileBytes(Path(name)), true);
}

bool GameRun::WaitForTrace(const std::string& name,
                           const std::function<bool(const std::vector<nlohmann::json>&)>& done,
                           double timeoutSeconds) const {
    // The whole trace is read again at each look, so `done` can search all ticks so far. A game
    // that ends early does not cut the wait short.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done(ReadTraceSoFar(name)))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool GameRun::WaitForLastLine(const std::string& name, const std::function<bool(const nlohmann::json&)>& done,
                              double timeoutSeconds) const {
    // Judges only the line that is last at the moment of a look; a state that comes and goes
    // between two looks is missed.
    return WaitForTrace(
        name, [&](const std::vector<nlohmann::json>& trace) { return !trace.empty() && done(trace.back()); },
        timeoutSeconds);
}

std::vector<nlohmann::json> GameRun::ReadTraceWithoutRate(const std::string& name) const {
    std::vector<nlohmann::json> lines = ReadTrace(name);
    // Two runs of one demo can differ in their rate, so the key is dropped to let their lines
    // compare equal.
    for (nlohmann::json& line : lines)
        line.erase(TraceWriter::FpsKey);
    return lines;
}

int PanelRowY(int row, int windowHeight) {
    // The panel viewport is as high as the window, with a 60-degree square
    // projection; its lines stand at z = -21.5 (raster z -1.5 after the panel's move
    // to -20) and world y = row - 1, so a row lands (row - 1) / (21.5 tan 30) of the
    // half-height above the middle.
    const double halfHeight = 21.5 * std::tan(30.0 * 3.14159265358979 / 180.0);
    const double half = windowHeight / 2.0;
    // Picture rows count from the top, so the height is subtracted. At a window height of 800,
    // halfHeight is about 12.41: row 1 gives 400 and row 2 gives 400 - 32.2, rounded to 368.
    return static_cast<int>(std::lround(windowHeight - (half + half * (row - 1) / halfHeight)));
}

void MenuRowPoint(MenuRow row, int& x, int& y) {
    constexpr int Line = 18, RowHeight = 22, Padding = 9, Bottom = 3 * Line, Rows = 8;
    constexpr int Top = Bottom + Rows * RowHeight + 2 * Padding;
    // Measured up from the window's bottom. Top is 54 + 176 + 18 = 248, so row value 0 has its
    // bottom at 248 - 9 - 44 = 195; the 2 leaves one row free above it. Value 6 ends at 63, just
    // above the lower padding.
    const int rowBottom = Top - Padding - (static_cast<int>(row) + 2) * RowHeight;
    x = 3 * Line;
    // Aims at the middle of the row, 195 + 11 = 206 for value 0, and turns it into a y counted
    // from the top.
    y = DefaultWindowHeight - 1 - (rowBottom + RowHeight / 2);
}

// Sums the counts over several compared areas but keeps the largest patch: patches of 5 and 7 give
// 7, not 12, as they belong to separate areas.
PictureDifference& PictureDifference::operator+=(const PictureDifference& other) {
    compared += other.compared;
    changed += other.changed;
    far += other.far;
    largestPatch = std::max(largestPatch, other.largestPatch);
    return *this;
}

namespace {
/// The largest difference between two pixels over their three channels.
int ChannelGap(const unsigned char* a, const unsigned char* b) {
    // The bytes widen to int before the subtraction, so 10 - 250 is -240 and its size 240, with no
    // wrapping.
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}
} // namespace

// The rectangle runs from x0, y0 up to but not including x1, y1. With a tolerance of 40, a gap of
// 40 counts as changed only, and a gap of 41 as far too.
PictureDifference ComparePictures(const Picture& actual, const Picture& reference, int x0, int y0, int x1,
                                  int y1, int tolerance) {
    PictureDifference difference;
    const int width = x1 - x0;
    const int height = y1 - y0;
    difference.compared = static_cast<long>(width) * height;
    // 1 for a far pixel not yet in a patch, 0 otherwise.
    std::vector<char> far(static_cast<size_t>(difference.compared), 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int gap = ChannelGap(actual.At(x, y), reference.At(x, y));
            if (gap > 0)
                ++difference.changed;
            if (gap > tolerance) {
                ++difference.far;
                far[static_cast<size_t>(y - y0) * width + (x - x0)] = 1;
            }
        }
    // Each far pixel starts a fill that gathers its patch. A stack of its own, rather than
    // recursion, keeps a large patch from exhausting the call stack.
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(far.size()); ++start) {
        if (!far[start])
            continue;
        long patch = 0;
        far[start] = 0;
        stack.push_back(start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++patch;
            const int x = at % width;
            const int y = at / width;
            // Only sides join pixels: two that touch at a corner are two patches.
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : neighbours) {
                // The column test also keeps a patch from running round the edge: in a width of
                // 10, the right neighbour of index 9 would be index 10, the start of the next row.
                if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height)
                    continue;
                const int next = n[1] * width + n[0];
                if (far[next]) {
                    // Cleared when pushed, not when popped, or a pixel reached from two sides
                    // would be stacked and counted twice.
                    far[next] = 0;
                    stack.push_back(next);
                }
            }
        }
        difference.largestPatch = std::max(difference.largestPatch, patch);
    }
    return difference;
}

Picture DifferencePicture(const Picture& actual, const Picture& reference, int tolerance) {
    Picture picture;
    // Pictures of different sizes are compared over the part both have, from the first row and
    // column.
    picture.width = std::min(actual.width, reference.width);
    picture.height = std::min(actual.height, reference.height);
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int gap = ChannelGap(actual.At(x, y), reference.At(x, y));
            // The picture starts black. A far pixel gets only its first channel and shows red, a
            // small change shows grey, and an equal pixel stays black.
            unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (gap > tolerance)
                p[0] = 255;
            else if (gap > 0)
                p[0] = p[1] = p[2] = 96;
        }
    return picture;
}

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an empty text
// gives none. A carriage return stays in its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

void ExpectRecordingBeginsThePlayedDemo(const std::string& recordedPath, const std::string& playedPath) {
    Demo recorded, played;
    std::string error;
    // A failed ASSERT leaves only this function; the calling test goes on, already marked as
    // failed.
    ASSERT_TRUE(recorded.Load(recordedPath, error)) << "every line parses: " << error;
    ASSERT_TRUE(played.Load(playedPath, error)) << error;
    ASSERT_FALSE(recorded.Events().empty());
    // The recording must be strictly shorter, as it is of a run cut off before the demo's end.
    // This also keeps the index below within the played events.
    ASSERT_LT(recorded.Events().size(), played.Events().size());
    for (std::size_t i = 0; i < recorded.Events().size(); ++i) {
        const DemoEvent& r = recorded.Events()[i];
        const DemoEvent& p = played.Events()[i];
        EXPECT_TRUE(r.frame == p.frame && r.event.kind == p.event.kind && r.event.a == p.event.a &&
                    r.event.b == p.event.b)
            << "event " << i + 1 << " is not the one played";
    }
}

bool IsCleanText(const std::string& text) {
    // Written apart from the game's own quoting, from the UTF-8 definition.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            // Newline is the one control character let through; tab, carriage return and DEL are
            // refused.
            if ((c < 0x20 && c != '\n') || c == 0x7f)
                return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned long point = 0;
        // The leading bits of the first byte tell the length, and the rest start the code point.
        // For the bytes c3 a9, 3 shifted by six bits and joined with 0x29 gives 0xe9.
        if ((c & 0xe0) == 0xc0) {
            length = 2;
            point = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            point = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            point = c & 0x07;
        } else {
            // A continuation byte with no first byte before it, or a byte from 0xf8 up.
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > size)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
            point = (point << 6) | (bytes[i + k] & 0x3f);
        }
        // The least code point each length may carry, indexed by length. The bytes c0 af would
        // decode to 0x2f, which one byte can hold, so they are refused as overlong.
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Also refused are values past the end of Unicode, the surrogates, and the control
        // characters 0x80 to 0x9f, which are well-formed as two bytes but not printable.
        if (point < least[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff) ||
            (point >= 0x80 && point < 0xa0))
            return false;
        i += length;
    }
    return true;
}
