// Full screen: by the window manager where one knows it, else by hand.

#include "GLWindow.h"

#include "GLWindowState.h"

#include <GL/freeglut.h>
#include <X11/Xatom.h>

namespace {

/// true when a window manager is running that takes full-screen requests itself.
bool WindowManagerDoesFullscreen(Display* display) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &remaining, &data) != Success ||
        data == nullptr) {
        return false;
    }
    bool found = false;
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
        found = atoms[i] == fullscreen;
    }
    XFree(data);
    return found;
}

/// Without a window manager that knows full screen, the window is moved over the
/// whole screen and asks (through the Motif hints most managers still read) for
/// no frame or caption.
void SetDecorations(Display* display, Window window, bool decorated) {
    const Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    if (decorated) {
        XDeleteProperty(display, window, hintsAtom);
        return;
    }
    // flags = decorations given; decorations = none.
    const unsigned long hints[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, window, hintsAtom, hintsAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

} // namespace

void GLWindow::SetFullscreen(bool fullscreen) {
    State& state = *m_state;
    if (fullscreen == state.fullscreen || state.glutId == 0) {
        return;
    }
    state.fullscreen = fullscreen;
    SelectContext(state);
    Display* display = state.display;
    const bool managed = WindowManagerDoesFullscreen(display);
    if (fullscreen) {
        state.windowedX = glutGet(GLUT_WINDOW_X);
        state.windowedY = glutGet(GLUT_WINDOW_Y);
        state.windowedWidth = state.width;
        state.windowedHeight = state.height;
        if (managed) {
            glutFullScreen();
        } else {
            SetDecorations(display, state.xWindow, false);
            const int screen = DefaultScreen(display);
            XMoveResizeWindow(display, state.xWindow, 0, 0, DisplayWidth(display, screen),
                              DisplayHeight(display, screen));
            XRaiseWindow(display, state.xWindow);
        }
    } else {
        if (managed) {
            glutLeaveFullScreen();
        } else {
            SetDecorations(display, state.xWindow, true);
            XMoveResizeWindow(display, state.xWindow, state.windowedX, state.windowedY,
                              static_cast<unsigned>(state.windowedWidth),
                              static_cast<unsigned>(state.windowedHeight));
        }
    }
    XFlush(display);
}

bool GLWindow::IsFullscreen() const {
    return m_state->fullscreen;
}
