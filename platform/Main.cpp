#include "Main.h"

#include "App.h"
#include "GLWindowState.h"
#include "KeyCodes.h"
#include "Registry.h"
#include "Report.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

/// freeglut's input-device setup drops what libXi hands it; nothing of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libXi.so\n";
}

/// The sanitizers follow thread-local storage handed out by __tls_get_addr, and with
/// the audio libraries loaded (OpenAL brings in libasound, which has some) they note a
/// garbage range for the main thread in some runs: the leak check at exit then dies
/// reading it ("Tracer caught signal 11"). Left alone, that storage is not scanned;
/// the threads' stacks and their static TLS still are.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace {

using Clock = std::chrono::steady_clock;

LoopHooks s_hooks;
bool s_liveInput = true;
/// Ticks a second when paced; 0 for one tick every pass.
double s_tickRate = 0.0;
unsigned long s_ticks = 0;
bool s_loopEnded = false;
int s_exitCode = ExitCode::Ok;
/// When the next tick is due, when paced.
Clock::time_point s_nextTick;
/// The tick clock starts afresh at the next pass (at start, and after the window was
/// hidden), so hidden time is not caught up.
bool s_restartClock = true;
/// What the window system is told the program is called.
char s_programName[64] = "";
/// Whether a window manager places our windows (seen once, at start).
bool s_windowManager = false;

/// How long Start waits for the window server to show a new window.
const std::chrono::milliseconds kShowTimeout(5000);

/// Blocks the C library takes from its heap rather than mapping each on its own.
constexpr int kHeapBlockLimit = 32 * 1024 * 1024;
/// Free memory the C library may hold at the top of its heap before it gives it back.
constexpr int kHeapKeptFree = 64 * 1024 * 1024;

/// The software renderer takes memory for each frame from the C library and frees it
/// at the frame's end: tens of megabytes in wireframe, some of it in blocks over
/// 128 KB. By default the library maps such blocks on their own and gives the heap's
/// top back to the system once enough of it is free, by thresholds that move with the
/// blocks seen, so in some runs of frames every frame took those pages afresh from
/// the kernel: frames of 33 to 61 ms where the same frames otherwise take 13 to 20.
/// With both thresholds fixed those runs went (measured in docs/performance.md), and
/// the most memory held stays the same: only what a frame just used is kept.
void KeepFreedFrameMemory() {
#if defined(__GLIBC__)
    // A C library that does not take the settings (a sanitizer's allocator) only
    // loses the time above, so the answers are not checked.
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kHeapKeptFree);
#endif
}

GLWindow::State* CurrentState() {
    return static_cast<GLWindow::State*>(glutGetWindowData());
}

bool IsMain(const GLWindow::State& state) {
    return state.window == Registry::MainWindow();
}

// freeglut's callbacks. Input only goes into the window's queue: the game sees it
// at the next frame boundary, never in the middle of freeglut's dispatch.

void PushLive(const InputEvent& event) {
    GLWindow::State* state = CurrentState();
    if (s_liveInput && state != nullptr) {
        state->input.Push(event);
    }
}

void PushKey(int code, bool down) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.a = code;
    event.b = down ? 1 : 0;
    PushLive(event);
}

void OnGlutKeyboard(unsigned char key, int, int) {
    PushKey(KeyCodes::FromCharacter(key, glutGetModifiers()), true);
}
void OnGlutKeyboardUp(unsigned char key, int, int) {
    PushKey(KeyCodes::FromCharacter(key, glutGetModifiers()), false);
}
void OnGlutSpecial(int key, int, int) {
    PushKey(KeyCodes::FromSpecial(key), true);
}
void OnGlutSpecialUp(int key, int, int) {
    PushKey(KeyCodes::FromSpecial(key), false);
}

void OnGlutMouse(int button, int buttonState, int, int) {
    InputEvent event;
    event.kind = InputEvent::Kind::Button;
    event.a = button;
    event.b = buttonState == GLUT_DOWN ? 1 : 0;
    PushLive(event);
}

/// Both plain and dragging motion. While a button is held X keeps sending motion
/// to this window even outside it, so x and y may leave the client area then.
void OnGlutMotion(int x, int y) {
    GLWindow::State* state = CurrentState();
    if (state == nullptr) {
        return;
    }
    InputEvent event;
    event.kind = InputEvent::Kind::Move;
    event.a = x;
    event.b = state->height - 1 - y;
    PushLive(event);
}

/// Unmapped or iconified: nothing ticks or is drawn until the window shows again.
void OnGlutWindowStatus(int status) {
    if (GLWindow::State* state = CurrentState()) {
        state->hidden = status == GLUT_HIDDEN;
    }
}

/// Exposure: the picture has to be drawn again. The frame itself runs from Step.
void OnGlutDisplay() {
    if (GLWindow::State* state = CurrentState()) {
        state->redrawPending = true;
        state->damaged = true;
    }
}

void OnGlutReshape(int width, int height) {
    GLWindow::State* state = CurrentState();
    if (state == nullptr || (state->sized && width == state->width && height == state->height)) {
        return;
    }
    state->width = width;
    state->height = height;
    state->sized = true;
    state->damaged = true;
    state->window->OnResize(width, height);
}

/// The window was closed by the user (the window manager's close request).
/// freeglut destroys it right after this returns.
void OnGlutClose() {
    GLWindow::State* state = CurrentState();
    if (state == nullptr) {
        return;
    }
    state->window->OnDestroy();
    glutSetWindowData(nullptr);
    state->glutId = 0;
    state->xWindow = 0;
    if (IsMain(*state)) {
        s_loopEnded = true;
    }
}

void OnGlutError(const char* format, va_list args) {
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    ReportError("window system: %s", text);
    // freeglut cannot go on after an error; keep destructors away from it.
    Registry::SetGlutReady(false);
    exit(ExitCode::NoDisplay);
}

void OnGlutWarning(const char* format, va_list args) {
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    ReportError("window system: %s", text);
}

/// Reads the window named by `window`'s _NET_SUPPORTING_WM_CHECK property into `named`
/// (None without one). false when the read itself failed: `window` is gone.
bool ReadSupportingWindow(Display* display, Window window, Atom check, Window& named) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    named = None;
    const int status = XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &remaining, &data);
    if (status == Success && type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success;
}

/// A conforming window manager announces itself on the root window with a window of
/// its own that names itself again. One that died leaves the root's property behind,
/// naming a window that is gone: reading that one fails (the error handler below lets
/// it), and no window manager is running. freeglut reads that window too while it
/// starts, and stops at the failure: a property left behind is taken away first. It
/// tells nobody anything any more, and the next window manager sets its own.
bool WindowManagerRunning(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    // Held alone while it looks, so a window manager starting at this moment cannot
    // have its fresh property taken away.
    XGrabServer(display);
    Window announced = None;
    Window again = None;
    bool running = false;
    if (ReadSupportingWindow(display, root, check, announced) && announced != None) {
        if (ReadSupportingWindow(display, announced, check, again)) {
            running = again == announced;
        } else {
            // Only a property naming a window that is gone is taken away; one naming a
            // live window stays, whatever that window says.
            XDeleteProperty(display, root, check);
        }
    }
    XUngrabServer(display);
    XSync(display, False);
    return running;
}

/// The X library's own handlers print their text and exit; ours say what happened in
/// the game's words. A window manager that died leaves its property naming a window
/// that is gone, and freeglut reads it while it starts: that read fails harmlessly, as
/// if the property were not there, and is let pass.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_GetProperty) {
        return 0;
    }
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    ReportError("the X display refused a request of ours (%s, request %d): the game cannot go on", text,
                static_cast<int>(error->request_code));
    // Every output is written a whole line or block at a time as it goes, so what is
    // in the files is whole; only what stdio holds is left to push out. The exit
    // handlers would talk to the display again.
    fflush(nullptr);
    _exit(1);
}

/// The connection to the display is gone (the server ended or was killed).
int OnXIOError(Display*) {
    ReportError("lost the connection to the X display: the game ends");
    fflush(nullptr);
    _exit(1);
}

/// Runs at exit just before freeglut's own handler, which destroys the windows
/// (OnDestroy still reaches them) and closes the display: from then on no glut
/// call may be made, so destructors of static windows must leave freeglut alone.
void BeforeWindowSystemCloses() {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa unloads its driver when the display closes: the driver's blocks then
    // look lost and their stacks cannot be read. Looking for leaks now still finds
    // ours, since our static objects are alive.
    __lsan_do_leak_check();
#endif
    Registry::SetGlutReady(false);
}

bool InitGlut() {
    if (Registry::GlutReady()) {
        return true;
    }
    // freeglut exits when it cannot reach the display; find out first, so the
    // caller gets false and a clear message instead.
    const char* display = getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        ReportError("DISPLAY is not set: no X display to open a window on");
        return false;
    }
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    Display* probe = XOpenDisplay(nullptr);
    if (probe == nullptr) {
        ReportError("cannot open the X display \"%s\": no X server there, or it refuses us",
                    Quoted(display).c_str());
        return false;
    }
    s_windowManager = WindowManagerRunning(probe);
    glutInitErrorFunc(OnGlutError);
    glutInitWarningFunc(OnGlutWarning);
    char* argv[] = {s_programName, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    // Ours again, should the toolkit have put its own in place.
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    // Closed only now: a server with no other client resets when its last one leaves
    // and refuses connections meanwhile, so closing the probe first could make it
    // refuse freeglut's.
    XCloseDisplay(probe);
    // Registered after glutInit, so it runs before freeglut's own exit handler.
    atexit(BeforeWindowSystemCloses);
    // Closing the window ends our loop instead of the process, so Execute returns
    // and static destruction runs.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    Registry::SetGlutReady(true);
    return true;
}

void CreateNative(GLWindow::State& state) {
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | (state.depthBits > 0 ? GLUT_DEPTH : 0));
    FitRequestedSizeToScreen(state);
    glutInitWindowSize(state.requestedWidth, state.requestedHeight);
    // Left alone, freeglut puts the window at (-1, -1), which only a window manager corrects.
    glutInitWindowPosition(s_windowManager ? -1 : 0, s_windowManager ? -1 : 0);
    state.glutId = glutCreateWindow(state.title);
    if (state.glutId <= 0) {
        state.glutId = 0;
        return;
    }
    glutSetWindowData(&state);
    glutDisplayFunc(OnGlutDisplay);
    glutReshapeFunc(OnGlutReshape);
    glutKeyboardFunc(OnGlutKeyboard);
    glutKeyboardUpFunc(OnGlutKeyboardUp);
    glutSpecialFunc(OnGlutSpecial);
    glutSpecialUpFunc(OnGlutSpecialUp);
    glutMouseFunc(OnGlutMouse);
    glutMotionFunc(OnGlutMotion);
    glutPassiveMotionFunc(OnGlutMotion);
    glutCloseFunc(OnGlutClose);
    glutWindowStatusFunc(OnGlutWindowStatus);
    // The new window's context is current: its drawable is the X window.
    state.display = glXGetCurrentDisplay();
    state.xWindow = glXGetCurrentDrawable();
    state.sized = false;
    // A held key then repeats as presses only, without a release before each.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(state.display, True, &supported);
}

bool Shown(const GLWindow::State& state) {
    XWindowAttributes attributes;
    return state.sized && XGetWindowAttributes(state.display, state.xWindow, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

/// Pumps freeglut until every new window is mapped and has its first size.
void WaitUntilShown(GLWindow::State* const* fresh, int count) {
    const Clock::time_point deadline = Clock::now() + kShowTimeout;
    for (;;) {
        glutMainLoopEvent();
        bool all = true;
        for (int i = 0; i < count && all; ++i) {
            all = fresh[i]->glutId == 0 || Shown(*fresh[i]);
        }
        if (all || Clock::now() > deadline) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Deliver(GLWindow& window, const InputEvent& event) {
    if (s_hooks.deliver != nullptr) {
        s_hooks.deliver(s_hooks.context, event);
    }
    switch (event.kind) {
    case InputEvent::Kind::Key:
        window.OnKeyboard(event.a, event.b != 0);
        break;
    case InputEvent::Kind::Button:
        window.OnMouseButton(event.a, event.b != 0);
        break;
    case InputEvent::Kind::Move:
        window.OnMouseMove(event.a, event.b);
        break;
    }
}

/// Delivers what is queued now; events posted meanwhile wait for the next boundary,
/// so a callback that posts cannot keep the loop here.
void DeliverQueued(GLWindow& window) {
    GLWindow::State& state = *window.PlatformState();
    InputEvent event;
    for (int n = state.input.Size(); n > 0 && !s_loopEnded && state.glutId != 0 && state.input.Pop(event);
         --n) {
        glutSetWindow(state.glutId);
        Deliver(window, event);
    }
}

Clock::duration TickPeriod() {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / s_tickRate));
}

void WaitForNextTick() {
    if (s_tickRate > 0.0 && !s_restartClock) {
        std::this_thread::sleep_until(s_nextTick);
    }
}

/// How many ticks this pass runs. Paced, the ticks whose time has come, at most
/// MaxTicksPerFrame: a longer backlog is dropped, so a stalled machine slows the game
/// down rather than racing to catch up afterwards.
int DueTicks() {
    if (s_tickRate <= 0.0) {
        return 1;
    }
    const Clock::time_point now = Clock::now();
    const Clock::duration period = TickPeriod();
    if (s_restartClock) {
        s_restartClock = false;
        s_nextTick = now;
    }
    int due = 0;
    while (s_nextTick <= now && due < Main::MaxTicksPerFrame) {
        s_nextTick += period;
        ++due;
    }
    if (s_nextTick <= now) {
        s_nextTick = now + period;
    }
    return due;
}

/// The main window is unmapped: nothing ticks or is drawn, and the tick clock starts
/// afresh once it shows again.
bool MainWindowHidden() {
    GLWindow* main = Registry::MainWindow();
    return main != nullptr && main->PlatformState()->hidden;
}

} // namespace

int Main::Execute() {
    if (!Start()) {
        return ExitCode::NoDisplay;
    }
    while (Step()) {
    }
    return Finish();
}

bool Main::Start() {
    s_loopEnded = false;
    s_exitCode = ExitCode::Ok;
    s_ticks = 0;
    s_restartClock = true;
    KeepFreedFrameMemory();
    if (!InitGlut()) {
        return false;
    }
    if (App* app = Registry::TheApp()) {
        app->OnCreate();
    }
    GLWindow::State* fresh[Registry::MaxWindows];
    int freshCount = 0;
    for (int i = 0; i < Registry::WindowCount(); ++i) {
        GLWindow::State& state = *Registry::Window(i)->PlatformState();
        if (state.glutId == 0) {
            CreateNative(state);
            fresh[freshCount++] = &state;
        }
    }
    GLWindow* main = Registry::MainWindow();
    if (main == nullptr || main->PlatformState()->glutId == 0) {
        ReportError("no window to show");
        return false;
    }
    WaitUntilShown(fresh, freshCount);
    for (int i = 0; i < freshCount; ++i) {
        GLWindow::State& state = *fresh[i];
        if (state.glutId == 0) {
            continue;
        }
        glutSetWindow(state.glutId);
        if (!state.sized) {
            // The window server never told us; the size asked for is the best guess.
            state.sized = true;
            state.window->OnResize(state.width, state.height);
        }
        state.window->OnCreate();
    }
    if (s_hooks.tickEnd != nullptr) {
        s_hooks.tickEnd(s_hooks.context, 0);
    }
    return true;
}

bool Main::Step() {
    if (s_loopEnded) {
        return false;
    }
    WaitForNextTick();
    glutMainLoopEvent();
    // The main window gone in any way (closed, or its object destroyed) ends the loop.
    GLWindow* main = Registry::MainWindow();
    if (main == nullptr || main->PlatformState()->glutId == 0) {
        s_loopEnded = true;
    }
    if (s_loopEnded) {
        return false;
    }
    if (MainWindowHidden()) {
        s_restartClock = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }
    bool ticked = false;
    for (int due = DueTicks(); due > 0 && !s_loopEnded; --due) {
        for (int i = 0; i < Registry::WindowCount(); ++i) {
            DeliverQueued(*Registry::Window(i));
        }
        if (s_loopEnded) {
            break;
        }
        if (s_hooks.tick != nullptr) {
            s_hooks.tick(s_hooks.context);
        }
        ++s_ticks;
        ticked = true;
        if (s_hooks.tickEnd != nullptr) {
            s_hooks.tickEnd(s_hooks.context, s_ticks);
        }
    }
    if (App* app = Registry::TheApp()) {
        app->OnIdle();
    }
    for (int i = 0; i < Registry::WindowCount(); ++i) {
        GLWindow* window = Registry::Window(i);
        if (window->PlatformState()->glutId != 0) {
            window->OnIdle();
        }
    }
    // Paced, ticks that changed nothing on screen are not drawn: a paused game rests
    // instead of drawing the same picture at the tick rate.
    const bool changed =
        ticked && (s_tickRate <= 0.0 || s_hooks.changed == nullptr || s_hooks.changed(s_hooks.context));
    // A frame shows a tick that no frame has shown yet.
    for (int i = 0; i < Registry::WindowCount() && ticked; ++i) {
        GLWindow* window = Registry::Window(i);
        GLWindow::State& state = *window->PlatformState();
        if (state.glutId == 0 || !state.redrawPending || !(changed || state.damaged)) {
            continue;
        }
        // Cleared first: the frame itself may ask for the next one.
        state.redrawPending = false;
        state.damaged = false;
        glutSetWindow(state.glutId);
        window->OnDisplay();
    }
    return !s_loopEnded;
}

int Main::Finish() {
    if (App* app = Registry::TheApp()) {
        app->OnDestroy();
    }
    return s_exitCode;
}

void Main::Quit(int code) {
    s_exitCode = code;
    s_loopEnded = true;
}

unsigned long Main::TicksCompleted() {
    return s_ticks;
}

void Main::SetProgramName(const char* name) {
    snprintf(s_programName, sizeof s_programName, "%s", name);
}

void Main::SetHooks(const LoopHooks& hooks) {
    s_hooks = hooks;
}

void Main::SetLiveInput(bool enabled) {
    s_liveInput = enabled;
}

void Main::SetTickRate(double ticksPerSecond) {
    s_tickRate = ticksPerSecond > 0.0 ? ticksPerSecond : 0.0;
}

bool Main::Paced() {
    return s_tickRate > 0.0;
}
