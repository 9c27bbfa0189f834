#include "WindowSystem.h"

#include "ExitCode.h"
#include "Report.h"
#include "XDisplay.h"

#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

/// What we know of freeglut's one session in this process. freeglut keeps its own
/// state process-wide, and its error callback and our exit handler are plain C
/// functions that get no pointer of ours: this is where they find it.
struct Session {
    /// freeglut is initialised and not failed or closed.
    bool ready = false;
    /// A window manager places our windows (seen once, at the start).
    bool windowManager = false;
    /// The program's name, as glutInit is handed it; kept for as long as freeglut is.
    char programName[64] = "";
};
Session s_session;

void OnGlutError(const char* format, va_list args) {
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    ReportError("window system: %s", text);
    // freeglut cannot go on after an error; keep destructors away from it.
    s_session.ready = false;
    exit(ExitCode::NoDisplay);
}

void OnGlutWarning(const char* format, va_list args) {
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    ReportError("window system: %s", text);
}

/// Runs at exit just before freeglut's own handler, which destroys the windows
/// (OnDestroy still reaches them) and closes the display: from then on no glut
/// call may be made, so destructors of windows still alive must leave freeglut alone.
void BeforeWindowSystemCloses() {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa unloads its driver when the display closes: the driver's blocks then
    // look lost and their stacks cannot be read. Looking for leaks now still finds
    // ours, since our objects are alive.
    __lsan_do_leak_check();
#endif
    s_session.ready = false;
}

} // namespace

bool OpenWindowSystem(const char* programName) {
    if (s_session.ready) {
        return true;
    }
    // freeglut exits when it cannot reach the display; find out first, so the
    // caller gets false and a clear message instead.
    const char* display = getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        ReportError("DISPLAY is not set: no X display to open a window on");
        return false;
    }
    InstallXErrorHandlers();
    Display* probe = XOpenDisplay(nullptr);
    if (probe == nullptr) {
        ReportError("cannot open the X display \"%s\": no X server there, or it refuses us",
                    Quoted(display).c_str());
        return false;
    }
    s_session.windowManager = WindowManagerRunning(probe);
    glutInitErrorFunc(OnGlutError);
    glutInitWarningFunc(OnGlutWarning);
    snprintf(s_session.programName, sizeof s_session.programName, "%s", programName);
    char* argv[] = {s_session.programName, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    // Ours again, should the toolkit have put its own in place.
    InstallXErrorHandlers();
    // Closed only now: a server with no other client resets when its last one leaves
    // and refuses connections meanwhile, so closing the probe first could make it
    // refuse freeglut's.
    XCloseDisplay(probe);
    // Registered after glutInit, so it runs before freeglut's own exit handler.
    atexit(BeforeWindowSystemCloses);
    // Closing the window ends our loop instead of the process, so Execute returns
    // and the program's objects are destroyed in order.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    s_session.ready = true;
    return true;
}

bool WindowSystemReady() {
    return s_session.ready;
}

bool WindowManagerPlaces() {
    return s_session.windowManager;
}
