#include "XDisplay.h"

#include "Report.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <unistd.h>

namespace {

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

/// A window manager that died leaves its property naming a window that is gone, and
/// freeglut reads it while it starts: that read fails harmlessly, as if the property
/// were not there, and is let pass.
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

} // namespace

/// A conforming window manager announces itself on the root window with a window of
/// its own that names itself again. One that died leaves the root's property behind,
/// naming a window that is gone: reading that one fails (the error handler above lets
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

void InstallXErrorHandlers() {
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
}
