// The platform against a real X server: runs only when DISPLAY is set (the test
// command starts Xvfb). One window per test; its destructor closes it again.

#include "App.h"
#include "Bmp.h"
#include "FileAccess.h"
#include "Files.h"
#include "GLWindow.h"
#include "Image.h"
#include "Main.h"
#include "Picture.h"
#include "Reports.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string Text(const char* what, int a, int b) {
    return std::string(what) + " " + std::to_string(a) + " " + std::to_string(b);
}

// Turns an event into the same words the window's callbacks log, so a delivered line is the
// callback's line with "deliver " in front. The result after the switch covers a kind outside the
// enumeration.
std::string Describe(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Key:
        return Text("key", event.a, event.b);
    case InputEvent::Kind::Button:
        return Text("button", event.a, event.b);
    case InputEvent::Kind::Move:
        return Text("move", event.a, event.b);
    case InputEvent::Kind::Focus:
        return Text("focus", event.a, event.b);
    case InputEvent::Kind::Menu:
        return Text("menu", event.a, event.b);
    case InputEvent::Kind::Pad:
        return Text("pad", event.a, event.b);
    }
    return "?";
}

// Logs the application's callbacks into the log shared with the window and the hooks, which makes
// the order between them visible. The log is held by reference and must outlive the object.
class ProbeApp : public App {
public:
    ProbeApp(Main& main, Log& log) : App(main), m_log(log) {}
    void OnCreate() override { m_log.push_back("app create"); }
    void OnIdle() override { m_log.push_back("app idle"); }
    void OnDestroy() override { m_log.push_back("app destroy"); }

private:
    Log& m_log;
};

/// Clears to 0.2, 0.4, 0.6 (bytes 51, 102, 153) every frame and logs every callback.
class ProbeWindow : public GLWindow {
public:
    // These settings are made before Main starts, because the native window is created from them
    // during Start.
    ProbeWindow(Main& main, Log& log) : GLWindow(main), m_log(log) {
        SetSize(1000, 800);
        SetDepthBits(32);
        SetTitle("Rinkvane probe");
    }
    void OnCreate() override { m_log.push_back("create"); }
    void OnDestroy() override { m_log.push_back("destroy"); }
    void OnResize(int width, int height) override {
        m_log.push_back(Text("resize", width, height));
        // The viewport has to follow the window size, or drawing after a switch to fullscreen
        // would keep to the old rectangle.
        glViewport(0, 0, width, height);
    }
    void OnDisplay() override {
        frameStarts.push_back(std::chrono::steady_clock::now());
        m_log.push_back("display");
        if (drawCost.count() > 0) {
            std::this_thread::sleep_for(drawCost);
        }
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The swap is also the moment at which a requested capture is taken, so a frame that
        // skipped it would produce no screenshot.
        SwapBuffers();
    }
    void OnIdle() override {
        m_log.push_back("idle");
        // Asks for a frame on each idle pass, which is why the expected logs show display right
        // after idle.
        Redraw();
    }
    // The bool becomes an int, so a press is logged as 1 and a release as 0.
    void OnKeyboard(int key, bool down) override { m_log.push_back(Text("key", key, down)); }
    void OnMouseButton(int button, bool down) override { m_log.push_back(Text("button", button, down)); }
    void OnMouseMove(int x, int y) override { m_log.push_back(Text("move", x, y)); }

    std::vector<std::chrono::steady_clock::time_point> frameStarts;
    /// How long a frame takes to draw, to stand for a slow renderer.
    std::chrono::milliseconds drawCost{0};

private:
    Log& m_log;
};

// Starts a real window for each test and records hooks and callbacks in one log. It also keeps its
// own X connection, separate from the platform's, to send events and to ask the server what it
// really shows.
class LiveWindow : public testing::Test {
protected:
    void SetUp() override {
        if (getenv("DISPLAY") == nullptr) {
            // Skipping leaves SetUp here and the test body does not run, but TearDown still does,
            // so it has to cope with a null display and with no window.
            GTEST_SKIP() << "no X display";
        }
        m_x = XOpenDisplay(nullptr);
        ASSERT_NE(m_x, nullptr);
        m_app = std::make_unique<ProbeApp>(m_main, m_log);
        m_window = std::make_unique<ProbeWindow>(m_main, m_log);
        LoopHooks hooks;
        hooks.context = this;
        // The hooks are plain function pointers, so the lambdas capture nothing and get the
        // fixture back through the context pointer.
        hooks.tick = [](void* self) { static_cast<LiveWindow*>(self)->m_log.push_back("tick"); };
        hooks.tickEnd = [](void* self, unsigned long tick) {
            LiveWindow& test = *static_cast<LiveWindow*>(self);
            test.m_log.push_back("tickEnd " + std::to_string(tick));
            // Empty unless a test sets it. It runs after the line is logged, so anything it causes
            // comes later in the log.
            if (test.m_onTickEnd) {
                test.m_onTickEnd(tick);
            }
        };
        hooks.deliver = [](void* self, const InputEvent& event) {
            static_cast<LiveWindow*>(self)->m_log.push_back("deliver " + Describe(event));
        };
        // Set before Start, because Start already ends tick zero and calls the tickEnd hook.
        m_main.SetHooks(hooks);
        // A failed ASSERT in SetUp keeps the test body from running, so tests may take a started
        // window for granted.
        ASSERT_TRUE(m_main.Start());
    }

    void TearDown() override {
        // Both objects are destroyed while m_main still exists, since they are registered with it.
        // The test's X connection is closed last.
        m_window.reset();
        m_app.reset();
        if (m_x != nullptr) {
            XCloseDisplay(m_x);
        }
    }

    /// Steps until `done` or the loop ends; false if neither happens in time.
    bool StepUntil(const std::function<bool()>& done) {
        // The condition is checked before the first step, so one that already holds costs no pass.
        // With a sleep of 1 ms per pass, the wait lasts at least three seconds before it gives up.
        for (int i = 0; i < 3000; ++i) {
            if (done()) {
                return true;
            }
            if (!m_main.Step()) {
                // The pass that ends the loop may also be the one that fulfils the condition, so
                // it is asked once more.
                return done();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Compares whole lines: "move 10 789" is not found inside "deliver move 10 789".
    bool Logged(const std::string& line) const {
        for (const std::string& l : m_log) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }

    // Returns the lines from the first match of first up to the next match of last, both included.
    // If first is missing the result is empty; if last is missing it runs to the end of the log.
    Log LogFrom(const std::string& first, const std::string& last) const {
        Log slice;
        bool in = false;
        for (const std::string& line : m_log) {
            in = in || line == first;
            if (in) {
                slice.push_back(line);
                if (line == last) {
                    break;
                }
            }
        }
        return slice;
    }

    XWindowAttributes Attributes() {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_x, m_window->NativeHandle(), &attributes);
        return attributes;
    }

    /// An event as the X server would send it, straight to our window.
    void SendInput(int type, unsigned detail, unsigned state, int x, int y) {
        XEvent event{};
        event.type = type;
        XKeyEvent& key = event.xkey; // key, button and motion events share this layout
        key.display = m_x;
        key.window = m_window->NativeHandle();
        key.root = DefaultRootWindow(m_x);
        key.time = CurrentTime;
        key.x = x;
        key.y = y;
        key.state = state;
        key.keycode = detail;
        key.same_screen = True;
        // The server hands a sent event to the clients that selected this mask on the window, so
        // the mask has to match the event type.
        const long mask = type == KeyPress        ? KeyPressMask
                          : type == KeyRelease    ? KeyReleaseMask
                          : type == ButtonPress   ? ButtonPressMask
                          : type == ButtonRelease ? ButtonReleaseMask
                                                  : PointerMotionMask;
        XSendEvent(m_x, m_window->NativeHandle(), True, mask, &event);
        // Without the flush the event could stay in this connection's output buffer while the test
        // steps the loop and waits for it.
        XFlush(m_x);
    }

    // Keycodes depend on the server's keyboard map, so they are looked up from the symbol and not
    // written down.
    unsigned KeyCode(KeySym sym) { return XKeysymToKeycode(m_x, sym); }

    Display* m_x = nullptr;
    Log m_log;
    std::function<void(unsigned long)> m_onTickEnd;
    /// Made before the application and the window, which register with it.
    Main m_main{"platform_tests"};
    std::unique_ptr<ProbeApp> m_app;
    std::unique_ptr<ProbeWindow> m_window;
};

TEST_F(LiveWindow, StartShowsTheClientAreaThenResizesThenCreatesThenEndsTickZero) {
    // Resize comes before create, so OnCreate can rely on a known window size. No frame is drawn
    // during Start.
    EXPECT_EQ(m_log, (Log{"app create", "resize 1000 800", "create", "tickEnd 0"}));
    EXPECT_EQ(m_window->Width(), 1000);
    EXPECT_EQ(m_window->Height(), 800);
    const XWindowAttributes attributes = Attributes();
    EXPECT_EQ(attributes.width, 1000);
    EXPECT_EQ(attributes.height, 800);
    EXPECT_EQ(attributes.map_state, IsViewable);
    char* title = nullptr;
    ASSERT_TRUE(XFetchName(m_x, m_window->NativeHandle(), &title));
    EXPECT_STREQ(title, "Rinkvane probe");
    XFree(title);
    GLint depthBits = 0;
    GLboolean doubleBuffered = GL_FALSE;
    // These queries work here because the platform leaves the window's GL context current after
    // Start.
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    // The window asks for 32 bits but drivers commonly offer 24, so 24 or more is accepted.
    EXPECT_GE(depthBits, 24);
    EXPECT_TRUE(doubleBuffered);
    // Tick zero is the starting state and is reported to the hook, but it does not count as
    // completed.
    EXPECT_EQ(m_main.TicksCompleted(), 0u);
}

TEST_F(LiveWindow, UnpacedEachStepIsOneTickThenOneIdlePassThenOneFrame) {
    // Drops the lines logged by Start, so the comparison begins with the first step.
    m_log.clear();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_main.Step());
    }
    EXPECT_EQ(m_main.TicksCompleted(), 3u);
    EXPECT_EQ(m_log, (Log{"tick", "tickEnd 1", "app idle", "idle", "display", "tick", "tickEnd 2", "app idle",
                          "idle", "display", "tick", "tickEnd 3", "app idle", "idle", "display"}));
}

TEST_F(LiveWindow, PostedInputReachesTheDeliverHookThenTheCallbackBeforeTheNextTick) {
    // Posts a key and a move at the end of tick 2. They are queued, so the current pass still
    // finishes with idle and display, and both arrive in posting order at the start of the next
    // pass.
    m_onTickEnd = [this](unsigned long frame) {
        if (frame == 2) {
            InputEvent key;
            key.kind = InputEvent::Kind::Key;
            key.a = 'A';
            key.b = 1;
            m_window->PostInput(key);
            InputEvent move;
            move.kind = InputEvent::Kind::Move;
            move.a = 3;
            move.b = 4;
            m_window->PostInput(move);
        }
    };
    ASSERT_TRUE(StepUntil([this] { return m_main.TicksCompleted() >= 3; }));
    EXPECT_EQ(LogFrom("tickEnd 2", "tickEnd 3"),
              (Log{"tickEnd 2", "app idle", "idle", "display", "deliver key 65 1", "key 65 1",
                   "deliver move 3 4", "move 3 4", "tick", "tickEnd 3"}));
}

TEST_F(LiveWindow, CaptureWritesTheWholeWindowFromTheBackBuffer) {
    const ScratchFolder folder;
    const std::string path = folder.Path("capture.png");
    // A longer file there is emptied first.
    ASSERT_TRUE(WriteFileBytes(path, std::string(1 << 20, 'x')));
    const OpenedOutput file = OpenOutput(path.c_str(), DefaultOutputWaitSeconds);
    ASSERT_GE(file.descriptor, 0);
    // The open descriptor is handed over with the request; the test does not close it. The path is
    // passed along for messages.
    m_window->CaptureNextSwap(file.descriptor, path.c_str(), DefaultOutputWaitSeconds);
    ASSERT_TRUE(m_main.Step());

    Picture capture;
    ASSERT_TRUE(capture.Load(path)) << stbi_failure_reason();
    ASSERT_EQ(capture.width, 1000);
    ASSERT_EQ(capture.height, 800);
    // The clear colour 0.2, 0.4, 0.6 times 255 is 51, 102, 153, and it must fill the 800,000
    // pixels of the window.
    EXPECT_EQ(capture.Count(0, 0, 1000, 800, 51, 102, 153, 0), 1000 * 800);
    std::remove(path.c_str());

    // Only the next swap is captured.
    ASSERT_TRUE(m_main.Step());
    // The file was removed above, so a second capture under this name would bring it back.
    EXPECT_EQ(fopen(path.c_str(), "rb"), nullptr);
}

TEST_F(LiveWindow, CaptureToAFullDiskReportsOnce) {
    // On Linux this device can be opened, but writes to it fail as if the disk were full, so the
    // error comes while the picture is written.
    const OpenedOutput file = OpenOutput("/dev/full", DefaultOutputWaitSeconds);
    ASSERT_GE(file.descriptor, 0);
    m_window->CaptureNextSwap(file.descriptor, "/dev/full", DefaultOutputWaitSeconds);
    bool running = false;
    const Reports said = CaptureReports([&] { running = m_main.Step(); });
    // A failed capture is reported but does not end the loop.
    ASSERT_TRUE(running);
    EXPECT_EQ(said.count, 1u);
    EXPECT_NE(said.text.find("/dev/full: cannot write the screenshot"), std::string::npos) << said.text;
    EXPECT_TRUE(OutputFailed()) << "a lost screenshot counts as lost output";
}

TEST_F(LiveWindow, LiveInputIsTranslatedAndDroppedWhileTurnedOff) {
    // Covers a press and release, Ctrl and Shift, a special key, a button and a motion. The X
    // button 3 becomes button 2.
    SendInput(KeyPress, KeyCode(XK_a), 0, 5, 5);
    SendInput(KeyRelease, KeyCode(XK_a), 0, 5, 5);
    SendInput(KeyPress, KeyCode(XK_a), ControlMask, 5, 5);
    SendInput(KeyPress, KeyCode(XK_1), ShiftMask, 5, 5);
    SendInput(KeyPress, KeyCode(XK_F1), 0, 5, 5);
    SendInput(ButtonPress, Button3, 0, 10, 10);
    SendInput(MotionNotify, 0, Button3Mask, 10, 10);
    // X keeps the order of events, so once the last one is logged the others have been handled
    // too. The window is 800 high and y is turned to count from the bottom: 799 - 10 = 789.
    ASSERT_TRUE(StepUntil([this] { return Logged("move 10 789"); }));
    // F1 is freeglut's special key 1: 256 + 1, never the letter with code 112 or 80.
    const Log expected{"key 65 1",  "key 65 0",   "key 65 1",   "key 49 1",
                       "key 257 1", "button 2 1", "move 10 789"};
    Log delivered;
    for (const std::string& line : m_log) {
        if (line.rfind("deliver ", 0) == 0) {
            // Strips the eight characters of "deliver ". The whole list is compared, so an extra
            // event would fail the test as well.
            delivered.push_back(line.substr(8));
        }
    }
    EXPECT_EQ(delivered, expected);

    m_main.SetLiveInput(false);
    m_log.clear();
    SendInput(KeyPress, KeyCode(XK_b), 0, 5, 5);
    SendInput(ButtonPress, Button1, 0, 10, 10);
    // Waits until the server has processed the two events, so they are on their way before the
    // passes below begin.
    XSync(m_x, False);
    // There is nothing to wait for when input is dropped, so a fixed number of passes gives a
    // wrongly delivered event time to show.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(m_main.Step());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const std::string& line : m_log) {
        EXPECT_EQ(line.rfind("deliver", 0), std::string::npos) << line;
    }
}

TEST_F(LiveWindow, FullscreenCoversTheScreenAndGoesBackToTheOldRectangle) {
    // Remembered because the position has to come back along with the size.
    const XWindowAttributes windowed = Attributes();
    const int screenWidth = DisplayWidth(m_x, DefaultScreen(m_x));
    const int screenHeight = DisplayHeight(m_x, DefaultScreen(m_x));
    m_log.clear();

    m_window->SetFullscreen(true);
    EXPECT_TRUE(m_window->IsFullscreen());
    // IsFullscreen changes at once, but the new size arrives through the event loop, so it has to
    // be waited for.
    ASSERT_TRUE(
        StepUntil([&] { return m_window->Width() == screenWidth && m_window->Height() == screenHeight; }));
    EXPECT_TRUE(Logged(Text("resize", screenWidth, screenHeight)));
    XWindowAttributes full = Attributes();
    int x = -1, y = -1;
    Window child;
    // Window attributes give a position relative to the parent, which need not be the root window.
    // Translating the window's origin to root coordinates gives its true place on the screen.
    XTranslateCoordinates(m_x, m_window->NativeHandle(), DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(full.width, screenWidth);
    EXPECT_EQ(full.height, screenHeight);

    m_window->SetFullscreen(false);
    EXPECT_FALSE(m_window->IsFullscreen());
    ASSERT_TRUE(StepUntil([&] { return m_window->Width() == 1000 && m_window->Height() == 800; }));
    EXPECT_TRUE(Logged("resize 1000 800"));
    const XWindowAttributes back = Attributes();
    EXPECT_EQ(back.x, windowed.x);
    EXPECT_EQ(back.y, windowed.y);

    // Asking for the state the window is in changes nothing.
    m_log.clear();
    m_window->SetFullscreen(false);
    // A needless resize would arrive as an event, so several passes are run before the log is
    // checked.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(m_main.Step());
    }
    for (const std::string& line : m_log) {
        EXPECT_EQ(line.rfind("resize", 0), std::string::npos) << line;
    }
}

/// The back buffer, as RGB rows.
std::vector<unsigned char> BackPixels() {
    std::vector<unsigned char> pixels(1000 * 800 * 3);
    glReadBuffer(GL_BACK);
    // With alignment 1 the rows follow each other without padding, so pixel x, y starts at byte (y
    // * 1000 + x) * 3, counted from the bottom row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1000, 800, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

/// Pixels of the back buffer that are not the clear colour.
int DrawnPixels() {
    const std::vector<unsigned char> pixels = BackPixels();
    int drawn = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        drawn += pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0;
    }
    return drawn;
}

/// Yellow text on black, placed in normalized device coordinates.
void EnterTextState() {
    glClearColor(0, 0, 0, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 0);
}

/// The smallest box around every pixel of yellow text on black or blue; empty when
/// there is none.
struct Ink {
    int left = 0, bottom = 0, right = 0, top = 0;
    /// Pixels mostly covered by the glyphs, and those at their edges, blended part way.
    int strong = 0, partial = 0;
    /// Pixels of another hue than the text's.
    int otherHue = 0;
    int Width() const { return right - left; }
    int Height() const { return top - bottom; }
};

Ink MeasureInk() {
    const std::vector<unsigned char> pixels = BackPixels();
    // Starts inside out, with left and bottom at the far edges and right and top at zero, so the
    // first inked pixel sets all four.
    Ink ink{1000, 800, 0, 0};
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 1000; ++x) {
            const unsigned char* pixel = &pixels[(y * 1000 + x) * 3];
            // Yellow text has red in it while black and the blue wall have none, so the red
            // channel alone tells text from background.
            if (pixel[0] == 0)
                continue;
            ink.left = std::min(ink.left, x);
            ink.bottom = std::min(ink.bottom, y);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::max(ink.top, y + 1);
            ++(pixel[0] >= 128 ? ink.strong : ink.partial);
            // Yellow blended over black keeps red and green equal, so a difference between them
            // means another colour got in.
            ink.otherHue += pixel[1] != pixel[0];
        }
    }
    // Without ink the box would still be inside out, so an empty one is returned and its width and
    // height are zero.
    return ink.strong + ink.partial > 0 ? ink : Ink{};
}

TEST_F(LiveWindow, PrintfDrawsTextOnlyAtAValidRasterPosition) {
    // freeglut's bitmap font first, then a font file's.
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "font file" : "bitmap font");
        if (fromFile) {
            // From here on Printf draws from the font file, so the same checks run a second time
            // on the other drawing path.
            ASSERT_TRUE(m_window->UseFontFile(TestFontFile));
        }
        EnterTextState();

        glClear(GL_COLOR_BUFFER_BIT);
        glRasterPos2f(-0.5f, 0.0f);
        m_window->Printf("Score %d", 5);
        const int drawn = DrawnPixels();
        EXPECT_GT(drawn, 20);

        glClear(GL_COLOR_BUFFER_BIT);
        // With identity matrices the visible depth runs from -1 to 1, so 2 is clipped and GL marks
        // the raster position invalid.
        glRasterPos3f(0.0f, 0.0f, 2.0f); // beyond the far plane: invalid
        GLboolean valid = GL_TRUE;
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        // Makes sure the position really is invalid; otherwise the empty picture expected below
        // would test something else.
        ASSERT_FALSE(valid);
        m_window->Printf("Score %d", 5);
        EXPECT_EQ(DrawnPixels(), 0);

        // Text past 511 characters is cut, never overrun.
        glClear(GL_COLOR_BUFFER_BIT);
        glRasterPos2f(-1.0f, 0.0f);
        const std::string longText(2000, 'W');
        m_window->Printf("%s", longText.c_str());
        // The part that fits into Printf's buffer is still drawn, and it covers more pixels than
        // the short score line.
        EXPECT_GT(DrawnPixels(), drawn);
    }
}

TEST_F(LiveWindow, TextFromAFontFileGrowsWithTheScaleWithItsEdgesBlended) {
    ASSERT_TRUE(m_window->UseFontFile(TestFontFile));
    EnterTextState();
    const char* text = "Flipper1 Force: 3.000000N gjpqy";
    // Draws the text at one scale and returns the measured ink, with the width TextWidth claims in
    // the second argument, so the layout's figure can be held against the pixels.
    const auto measure = [&](float scale, int& width) {
        m_window->SetTextScale(scale);
        glClear(GL_COLOR_BUFFER_BIT);
        glRasterPos2f(-0.9f, 0.0f);
        m_window->Printf("%s", text);
        width = m_window->TextWidth(text);
        return MeasureInk();
    };
    int width = 0;
    const Ink ordinary = measure(1.0f, width);
    // About as large as freeglut's Helvetica 12, which the game's layout was made for.
    const int bitmapWidth =
        glutBitmapLength(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(text));
    // The tolerance is an eighth of the bitmap font's width, as the two fonts need only be alike
    // in size.
    EXPECT_NEAR(width, bitmapWidth, bitmapWidth / 8);
    EXPECT_NEAR(ordinary.Height(), 15, 2) << "ascenders to descenders";
    EXPECT_NEAR(ordinary.Width(), width, 2);
    // The raster position -0.9 is pixel (1 - 0.9) / 2 * 1000 = 50.
    EXPECT_NEAR(ordinary.left, 50, 2) << "from the raster position";
    EXPECT_GT(ordinary.strong, 100);
    EXPECT_GT(ordinary.partial, 100) << "blended at the edges";
    EXPECT_EQ(ordinary.otherHue, 0) << "in the raster colour";

    // Every size in proportion, within the pixel each glyph's edges round to.
    for (const float scale : {0.5f, 1.5f, 2.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        int scaledWidth = 0;
        const Ink ink = measure(scale, scaledWidth);
        EXPECT_NEAR(scaledWidth, width * scale, 1.5);
        EXPECT_NEAR(ink.Width(), scaledWidth, 2);
        // The tolerance grows with the scale: at 2.5 a height of 15 should become 37.5, give or
        // take 3.5.
        EXPECT_NEAR(ink.Height(), ordinary.Height() * scale, 1 + scale);
        EXPECT_NEAR(ink.left, 50, 1 + scale);
    }
    // A scale past any screen's draws at the largest size, an em of 128 pixels,
    // rather than making a picture of its glyphs larger than the memory.
    m_window->SetTextScale(128.0f / 12.0f);
    const int largest = m_window->TextWidth(text);
    m_window->SetTextScale(1000.0f);
    EXPECT_EQ(m_window->TextWidth(text), largest);
}

TEST_F(LiveWindow, TextFromAFontFileKeepsToTheRasterPositionsDepthAndPutsEverySettingBack) {
    ASSERT_TRUE(m_window->UseFontFile(TestFontFile));
    EnterTextState();
    // A blue wall half way into the depth; text behind it is hidden, text before it is not.
    const auto textAt = [&](float z) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glColor3f(0, 0, 1);
        glRectf(-1, -1, 1, 1);
        glColor3f(1, 1, 0);
        glRasterPos3f(-0.5f, 0.0f, z);
        m_window->Printf("Left Mouse Button");
        glDisable(GL_DEPTH_TEST);
        return MeasureInk();
    };
    const Ink behind = textAt(0.5f);
    EXPECT_EQ(behind.strong + behind.partial, 0);
    const Ink before = textAt(-0.5f);
    EXPECT_GT(before.strong, 50);

    // Settings text changes, set to something it does not use, and read back after it.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glAlphaFunc(GL_LESS, 0.5f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_CULL_FACE);
    glViewport(10, 20, 300, 200);
    glDepthRange(0.1, 0.9);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 900, 700);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(2, 2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, 0, 0);
    glColor4f(0.5f, 0.25f, 0.75f, 1.0f);
    // The switches and values below form the list of state that Printf must leave as it found it.
    // A setting that text drawing newly touches belongs here too, or its loss goes unnoticed.
    const GLenum flags[] = {GL_TEXTURE_2D,   GL_BLEND,      GL_ALPHA_TEST, GL_CULL_FACE,
                            GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_LIGHTING};
    const GLenum values[] = {
        GL_TEXTURE_BINDING_2D, GL_TEXTURE_ENV_MODE, GL_BLEND_SRC,     GL_BLEND_DST,
        GL_ALPHA_TEST_FUNC,    GL_ALPHA_TEST_REF,   GL_POLYGON_MODE,  GL_VIEWPORT,
        GL_DEPTH_RANGE,        GL_SCISSOR_BOX,      GL_MATRIX_MODE,   GL_PROJECTION_MATRIX,
        GL_MODELVIEW_MATRIX,   GL_TEXTURE_MATRIX,   GL_CURRENT_COLOR, GL_UNPACK_ALIGNMENT};
    // Reads the listed state into one flat list, so two readings can be compared with a single
    // equality.
    const auto settings = [&] {
        std::vector<float> all;
        for (const GLenum flag : flags)
            all.push_back(glIsEnabled(flag));
        for (const GLenum value : values) {
            // Sixteen floats hold the largest value, a matrix. Shorter ones leave the rest at
            // zero, so the padding is equal in both readings.
            GLfloat read[16] = {};
            // The texture environment mode belongs to the texture environment and has its own
            // query; glGetFloatv does not accept it.
            if (value == GL_TEXTURE_ENV_MODE)
                glGetTexEnvfv(GL_TEXTURE_ENV, value, read);
            else
                glGetFloatv(value, read);
            all.insert(all.end(), read, read + 16);
        }
        return all;
    };
    // Taken after the settings above are in place and before the text is drawn, as the reference
    // for the comparison.
    const std::vector<float> set = settings();
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2f(-0.5f, 0.0f);
    // A new size, so its glyphs are made and uploaded here too.
    m_window->SetTextScale(1.25f);
    m_window->Printf("Left Mouse Button");
    EXPECT_GT(DrawnPixels(), 50) << "filled, whatever the polygon mode";
    EXPECT_EQ(settings(), set);
    // Errors stay recorded until they are read, so this also covers the setup and the state
    // queries above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(LiveWindow, WithoutItsFontFileTextIsInTheBitmapFontNearestTheScaledSize) {
    const Reports reports =
        CaptureReports([&] { EXPECT_FALSE(m_window->UseFontFile("/nonexistent/font.ttf")); });
    EXPECT_EQ(reports.count, 1u);
    EXPECT_NE(reports.text.find("/nonexistent/font.ttf: cannot open"), std::string::npos) << reports.text;
    const ScratchFolder scratch;
    const std::string notAFont = scratch.Path("font.ttf");
    // A file that exists but is no font takes a different path from a missing one, and has its own
    // message.
    ASSERT_TRUE(WriteFileBytes(notAFont, std::string(100, 'x')));
    EXPECT_NE(CaptureReports([&] {
                  EXPECT_FALSE(m_window->UseFontFile(notAFont.c_str()));
              }).text.find("not a TrueType font"),
              std::string::npos);

    const char* text = "Velocity -0.100000";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    struct Case {
        float scale;
        void* font;
    };
    // The wanted size is 12 pixels times the scale: 6 gives the 10 font, 12 the 12, 16.8 the 18,
    // and 30 the 24, the largest on offer.
    const Case cases[] = {{0.5f, GLUT_BITMAP_HELVETICA_10},
                          {1.0f, GLUT_BITMAP_HELVETICA_12},
                          {1.4f, GLUT_BITMAP_HELVETICA_18},
                          {2.5f, GLUT_BITMAP_TIMES_ROMAN_24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        m_window->SetTextScale(c.scale);
        // The width has to be that of the very font chosen, or text laid out by TextWidth would
        // not match what Printf draws.
        EXPECT_EQ(m_window->TextWidth(text), glutBitmapLength(c.font, bytes));
    }
}

TEST_F(LiveWindow, PrintfSetsTheSamePixelsAsItsGlyphsDrawnOneByOneAndPutsTheScissorBack) {
    EnterTextState();
    // Between pixel centres; the first two lines close enough to share the driver's
    // glyph cache, so a box must not clip the line before it; descenders, tall glyphs
    // and overhangs; the last line at the window's bottom right.
    struct Line {
        float x, y;
        const char* text;
    };
    const Line lines[] = {{-0.9137f, 0.3311f, "Flipper1 Force: 3.000000N"},
                          {-0.6502f, 0.3529f, "gjpqy|[]()_{}@WM/\\"},
                          {0.8123f, -0.9871f, "Score: 12 ~`^\"jJ"}};
    // Draws the same three lines either through Printf or glyph by glyph with freeglut, which
    // serves as the reference, and returns the pixels.
    const auto drawAll = [&](bool throughPrintf) {
        // Scissoring limits glClear too, so it is switched off for the clear and then restored.
        // Otherwise pixels of the previous drawing would remain outside the box.
        glPushAttrib(GL_SCISSOR_BIT); // the clear, too, keeps to the box
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
        for (const Line& line : lines) {
            glRasterPos2f(line.x, line.y);
            if (throughPrintf) {
                m_window->Printf("%s", line.text);
            } else {
                // glutBitmapCharacter moves the raster position on by the glyph's width, so the
                // characters follow each other without a new position.
                for (const char* c = line.text; *c != '\0'; ++c)
                    glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, static_cast<unsigned char>(*c));
            }
        }
        return BackPixels();
    };
    const auto differing = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int count = 0;
        for (size_t i = 0; i < a.size(); i += 3)
            count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return count;
    };

    glDisable(GL_SCISSOR_TEST);
    const std::vector<unsigned char> glyphs = drawAll(false);
    EXPECT_EQ(differing(drawAll(true), glyphs), 0);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    const std::vector<unsigned char> blank(glyphs.size(), 0);
    // Shows that the reference drawing has ink at all, as two empty pictures would also be equal.
    EXPECT_GT(differing(glyphs, blank), 200);

    // Within a box the caller set, which cuts the first line in two.
    glEnable(GL_SCISSOR_TEST);
    // The first line starts at (1 - 0.9137) / 2 * 1000, about pixel 43, so an edge at 150 runs
    // through it. Printf must draw inside this box and not replace it with a wider one of its own.
    glScissor(0, 0, 150, 800);
    const std::vector<unsigned char> cut = drawAll(false);
    EXPECT_EQ(differing(drawAll(true), cut), 0);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(box[2], 150);
    EXPECT_EQ(box[3], 800);
    // The cut picture must lack something of the whole one and still have ink, which proves that
    // the box really divides the text.
    EXPECT_GT(differing(glyphs, cut), 0);
    EXPECT_GT(differing(cut, blank), 0);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(LiveWindow, BuildMipmapsMakesAWholeChainAndPutsTheUnpackStateBack) {
    // A 5 by 3 picture: neither side is a power of two.
    const BmpBytes file = MakeBmp(5, 3, 24, false);
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), "five_by_three"));

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Deliberately unsuitable for this picture: a row length of 17 would make GL step 17 pixels
    // per row where the picture has 5. BuildMipmaps has to set its own values for the upload and
    // put these back.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 17);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    image.BuildMipmaps();

    GLint alignment = 0, rowLength = 0, skipRows = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(rowLength, 17);
    EXPECT_EQ(skipRows, 2);

    // Scaled to powers of two, then halved down to 1 by 1.
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // A power of two shares no bit with the number below it: 8 & 7 is 0, while 5 & 4 is 4.
    EXPECT_EQ(width & (width - 1), 0);
    EXPECT_EQ(height & (height - 1), 0);
    int level = 0;
    // Follows the chain until both sides are 1, for instance 4 by 4, 2 by 2, 1 by 1. A level that
    // was not made reports a size of 0, which the assertions catch before it could end the loop as
    // if the chain were complete.
    while (width > 1 || height > 1) {
        ++level;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        ASSERT_GT(width, 0) << "level " << level << " missing";
        ASSERT_GT(height, 0) << "level " << level << " missing";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &name);
}

TEST_F(LiveWindow, ClosingTheWindowEndsTheLoopWithExitCodeZero) {
    ASSERT_TRUE(m_main.Step());
    // The message a window manager sends when the user presses the close button. It is a request,
    // so the platform has to act on it itself.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window->NativeHandle();
    event.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(m_x, m_window->NativeHandle(), False, NoEventMask, &event);
    XFlush(m_x);

    bool running = true;
    for (int i = 0; i < 3000 && running; ++i) {
        running = m_main.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(running);
    // Once the loop has ended, further steps do nothing and keep saying so.
    EXPECT_FALSE(m_main.Step());
    EXPECT_TRUE(Logged("destroy"));
    EXPECT_EQ(m_window->NativeHandle(), 0u);
    EXPECT_EQ(m_main.Finish(), 0);
    // The window is destroyed inside the loop, whereas the application's own end is the last line
    // after Finish.
    EXPECT_EQ(m_log.back(), "app destroy");
}

TEST_F(LiveWindow, QuitRunsNoFurtherTickButDrawsTheLastOneAndEndsWithItsCode) {
    // Quits from within the end of tick 2. The second step therefore still goes through idle and
    // display before it returns false, and the third adds no tick.
    m_onTickEnd = [this](unsigned long frame) {
        if (frame == 2) {
            m_main.Quit(3);
        }
    };
    EXPECT_TRUE(m_main.Step());
    EXPECT_FALSE(m_main.Step());
    EXPECT_FALSE(m_main.Step());
    EXPECT_EQ(m_main.TicksCompleted(), 2u);
    EXPECT_EQ(LogFrom("tickEnd 2", "display"), (Log{"tickEnd 2", "app idle", "idle", "display"}));
    EXPECT_EQ(m_main.Finish(), 3);
}

TEST_F(LiveWindow, DestroyingTheObjectClosesTheNativeWindow) {
    // Copied first, because the window object no longer exists when the server is asked about it
    // afterwards.
    const unsigned long handle = m_window->NativeHandle();
    ASSERT_NE(handle, 0u);
    // Looks among the direct children of the root window. This holds as long as no window manager
    // puts the window into a frame of its own.
    auto listed = [this](unsigned long id) {
        ::Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count);
        bool found = false;
        for (unsigned i = 0; i < count; ++i) {
            found = found || children[i] == id;
        }
        // Xlib allocates the list of children, and the caller has to free it.
        XFree(children);
        return found;
    };
    EXPECT_TRUE(listed(handle));
    m_window.reset();
    XSync(m_x, False);
    EXPECT_FALSE(listed(handle));
}

int Count(const Log& log, const std::string& line) {
    int n = 0;
    for (const std::string& l : log) {
        n += l == line ? 1 : 0;
    }
    return n;
}

TEST_F(LiveWindow, PacedTicksKeepTheRateWhileFramesDropWhenDrawingFallsBehind) {
    // 100 ticks a second, each frame taking 25 ms to draw: about three ticks run
    // before each frame, and over half a second the ticks keep the clock's pace.
    // A frame would have to take over 80 ms for the backlog to be dropped.
    m_main.SetTickRate(100);
    m_window->drawCost = std::chrono::milliseconds(25);
    m_log.clear();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
        ASSERT_TRUE(m_main.Step());
    }
    // Measured again after the loop, because the last step may run past the half second and its
    // ticks are in the count.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int ticks = Count(m_log, "tick");
    const int frames = Count(m_log, "display");
    // The allowance of eight ticks covers a start or an end between two ticks and some jitter of
    // the machine.
    EXPECT_NEAR(ticks, seconds * 100, 8) << "over " << seconds << " s";
    // At 25 ms a frame there are about 2.5 ticks for each, so at most half as many frames as ticks
    // leaves a margin.
    EXPECT_LE(frames * 2, ticks) << "frames are dropped, not ticks";
    EXPECT_GE(frames, 5);
}

TEST_F(LiveWindow, AStalledMachineRunsAtMostEightTicksThenDropsTheBacklog) {
    m_main.SetTickRate(100);
    // The first step starts the clock; without it the sleep below would not count as being late.
    ASSERT_TRUE(m_main.Step());
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // thirty ticks' worth
    m_log.clear();
    ASSERT_TRUE(m_main.Step());
    // Thirty ticks are due, but one pass runs no more than the cap before it draws its single
    // frame.
    EXPECT_EQ(Count(m_log, "tick"), Main::MaxTicksPerFrame);
    EXPECT_EQ(Count(m_log, "display"), 1);
    // The backlog is gone: the next pass waits for the next tick, one period on.
    m_log.clear();
    ASSERT_TRUE(m_main.Step());
    EXPECT_EQ(Count(m_log, "tick"), 1);
}

TEST_F(LiveWindow, AHiddenWindowNeitherTicksNorDrawsAndCatchesNothingUpWhenShownAgain) {
    m_main.SetTickRate(100);
    ASSERT_TRUE(m_main.Step());
    // Hidden through the test's own connection, so the platform learns of it from an event, as it
    // would from the window manager.
    XUnmapWindow(m_x, m_window->NativeHandle());
    XSync(m_x, False);
    // Until the platform has seen the unmap, a pass may still tick.
    ASSERT_TRUE(StepUntil([this] {
        // Cleared before each step, so the counts speak of one pass. The wait ends with the first
        // pass that neither ticks nor draws.
        m_log.clear();
        return !m_main.Step() || (Count(m_log, "tick") == 0 && Count(m_log, "display") == 0);
    }));
    const unsigned long ticks = m_main.TicksCompleted();
    for (int i = 0; i < 20; ++i) {
        // A hidden window must not end the loop: the steps still return true although they do no
        // work.
        ASSERT_TRUE(m_main.Step());
    }
    EXPECT_EQ(m_main.TicksCompleted(), ticks) << "nothing ticks while hidden";
    EXPECT_EQ(Count(m_log, "display"), 0);

    XMapWindow(m_x, m_window->NativeHandle());
    XSync(m_x, False);
    // Cleared after the window is mapped, so the tick count below begins with the return of the
    // window.
    m_log.clear();
    ASSERT_TRUE(StepUntil([this] { return Count(m_log, "display") > 0; }));
    // The hidden time (20 passes of 10 ms and more) is not caught up.
    EXPECT_LE(Count(m_log, "tick"), 2);
}

// Headless runs take the loop with no window system: nothing may reach for a display,
// and input posted to a window still arrives before the next tick.
TEST(NullWindowSystem, TicksAndDeliversWithoutADisplayAndDrawsNothing) {
    const char* saved = getenv("DISPLAY");
    // Copied because the pointer from getenv may stop being valid once setenv changes the
    // variable.
    const std::string display = saved != nullptr ? saved : "";
    // A display that is not there: opening it would fail the start.
    setenv("DISPLAY", ":65000", 1);
    Log log;
    Main main{"platform_tests"};
    ProbeApp app(main, log);
    ProbeWindow window(main, log);
    // Bundles what the hooks need, since they are plain functions with a single context pointer.
    // The members are references to the locals of this test.
    struct Context {
        Log& log;
        ProbeWindow& window;
        Main& main;
    } context{log, window, main};
    LoopHooks hooks;
    hooks.context = &context;
    hooks.tick = [](void* self) { static_cast<Context*>(self)->log.push_back("tick"); };
    hooks.tickEnd = [](void* self, unsigned long tick) {
        Context& c = *static_cast<Context*>(self);
        c.log.push_back("tickEnd " + std::to_string(tick));
        // The key is posted as tick 1 ends, so it has to arrive ahead of tick 2; tick 3 ends the
        // run with code 4.
        if (tick == 1) {
            InputEvent key;
            key.kind = InputEvent::Kind::Key;
            key.a = 'A';
            key.b = 1;
            c.window.PostInput(key);
        }
        if (tick == 3) {
            c.main.Quit(4);
        }
    };
    hooks.deliver = [](void* self, const InputEvent& event) {
        static_cast<Context*>(self)->log.push_back("deliver " + Describe(event));
    };
    main.SetHooks(hooks);
    // Asked for a pace, it still runs a tick every pass.
    main.SetTickRate(1.0);
    main.UseNullWindowSystem();
    const int code = main.Execute();
    // Put back before the checks, so that later tests find the display they need. A variable that
    // was not set is removed, not set to empty text.
    if (saved != nullptr) {
        setenv("DISPLAY", display.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    EXPECT_EQ(code, 4);
    EXPECT_EQ(main.TicksCompleted(), 3u);
    // The window's own create, resize, idle and display lines are absent, as no native window
    // exists, while posted input still reaches the hook and then the callback.
    EXPECT_EQ(log,
              (Log{"app create", "tickEnd 0", "tick", "tickEnd 1", "app idle", "deliver key 65 1", "key 65 1",
                   "tick", "tickEnd 2", "app idle", "tick", "tickEnd 3", "app idle", "app destroy"}));
    EXPECT_EQ(window.NativeHandle(), 0u);
}

} // namespace

namespace {

// A match between two machines holds a tick until the other's input is in: the input
// queued for it is delivered once, the tick runs when the hook lets it, and nothing is
// drawn or ticked while held.
TEST(NullWindowSystem, AHeldTickWaitsForTheHookWithItsInputDeliveredOnce) {
    const char* saved = getenv("DISPLAY");
    const std::string display = saved != nullptr ? saved : "";
    setenv("DISPLAY", ":65000", 1);
    Log log;
    Main main{"platform_tests"};
    ProbeApp app(main, log);
    ProbeWindow window(main, log);
    struct Context {
        Log& log;
        ProbeWindow& window;
        Main& main;
        // Counts how often the second tick was asked for.
        int holds = 0;
    } context{log, window, main};
    LoopHooks hooks;
    hooks.context = &context;
    hooks.tick = [](void* self) { static_cast<Context*>(self)->log.push_back("tick"); };
    hooks.tickEnd = [](void* self, unsigned long tick) {
        Context& c = *static_cast<Context*>(self);
        c.log.push_back("tickEnd " + std::to_string(tick));
        if (tick == 1)
            c.window.PostInput({InputEvent::Kind::Key, 'A', 1});
        if (tick == 2)
            c.main.Quit(0);
    };
    // Asked before each tick. Returning false leaves the tick undone, and the loop comes round and
    // asks again after an idle pass.
    hooks.mayTick = [](void* self) {
        Context& c = *static_cast<Context*>(self);
        // The second tick waits three asks.
        const bool may = c.main.TicksCompleted() != 1 || ++c.holds > 3;
        // Logged on each ask, so the log shows where the loop asks in relation to input and ticks.
        c.log.push_back(may ? "may" : "held");
        return may;
    };
    main.SetHooks(hooks);
    main.UseNullWindowSystem();
    const int code = main.Execute();
    if (saved != nullptr)
        setenv("DISPLAY", display.c_str(), 1);
    else
        unsetenv("DISPLAY");
    EXPECT_EQ(code, 0);
    // The counter goes up only while one tick is complete: asks one to three give 1, 2 and 3 and
    // are held, and the fourth gives 4 and passes. The key stands once, ahead of the first
    // refusal, so a held tick does not deliver its input again. There is no deliver line because
    // this test sets no such hook.
    EXPECT_EQ(log, (Log{"app create", "tickEnd 0", "may", "tick", "tickEnd 1", "app idle", "key 65 1", "held",
                        "app idle", "held", "app idle", "held", "app idle", "may", "tick", "tickEnd 2",
                        "app idle", "app destroy"}));
}

} // namespace
