#include "NativeWindow.h"

#include "KeyCodes.h"
#include "Main.h"
#include "WindowSystem.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

/// How long Start waits for the window server to show a new window.
constexpr std::chrono::milliseconds kShowTimeout(5000);

/// freeglut's callbacks get no pointer of ours; the window's own data, set when it was
/// made, leads from the current window to its state.
GLWindow::State* CurrentState() {
    return static_cast<GLWindow::State*>(glutGetWindowData());
}

/// Queues `event` for `state`'s window unless a demo plays in place of the devices.
void PushLiveTo(GLWindow::State& state, const InputEvent& event) {
    if (state.main->LiveInput()) {
        state.input.Push(event);
    }
}

void PushLive(const InputEvent& event) {
    if (GLWindow::State* state = CurrentState()) {
        PushLiveTo(*state, event);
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

void PushFocus(GLWindow::State& state, bool focused) {
    InputEvent event;
    event.kind = InputEvent::Kind::Focus;
    event.a = focused ? 1 : 0;
    PushLiveTo(state, event);
}

/// Unmapped or iconified: nothing ticks or is drawn until the window shows again. A
/// window put away is one the player has left, as much as one that lost the focus.
void OnGlutWindowStatus(int status) {
    GLWindow::State* state = CurrentState();
    if (state == nullptr) {
        return;
    }
    const bool hidden = status == GLUT_HIDDEN;
    if (hidden && !state->hidden) {
        state->focused = false;
        PushFocus(*state, false);
    }
    state->hidden = hidden;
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
    CloseFocusWatch(*state);
    state->glutId = 0;
    state->xWindow = 0;
    if (state->window == state->main->Members().MainWindow()) {
        state->main->EndLoop();
    }
}

bool Shown(const GLWindow::State& state) {
    XWindowAttributes attributes;
    return state.sized && XGetWindowAttributes(state.display, state.xWindow, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

} // namespace

void CreateNativeWindow(GLWindow::State& state) {
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | (state.depthBits > 0 ? GLUT_DEPTH : 0));
    FitRequestedSizeToScreen(state);
    glutInitWindowSize(state.requestedWidth, state.requestedHeight);
    // Left alone, freeglut puts the window at (-1, -1), which only a window manager corrects.
    const int corner = WindowManagerPlaces() ? -1 : 0;
    glutInitWindowPosition(corner, corner);
    state.glutId = glutCreateWindow(state.title);
    if (state.glutId <= 0) {
        state.glutId = 0;
        return;
    }
    ForgetTextTextures(state);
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
    // The process behind the window, as desktops expect (a window manager offers to end
    // a window that stops answering by it); freeglut does not say it.
    const long pid = static_cast<long>(getpid());
    XChangeProperty(state.display, state.xWindow, XInternAtom(state.display, "_NET_WM_PID", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    if (state.minimumWidth > 0 && state.minimumHeight > 0) {
        // freeglut has set the hints' size and place already: the minimum joins them.
        XSizeHints* hints = XAllocSizeHints();
        long supplied = 0;
        if (hints != nullptr) {
            XGetWMNormalHints(state.display, state.xWindow, hints, &supplied);
            hints->flags |= PMinSize;
            hints->min_width = state.minimumWidth;
            hints->min_height = state.minimumHeight;
            XSetWMNormalHints(state.display, state.xWindow, hints);
            XFree(hints);
        }
    }
    // A held key then repeats as presses only, without a release before each.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(state.display, True, &supported);
    // Events go to every client that asks for them, so this connection hears the focus
    // without taking from freeglut's the events it selects for itself.
    state.focusDisplay = XOpenDisplay(DisplayString(state.display));
    if (state.focusDisplay != nullptr) {
        XSelectInput(state.focusDisplay, state.xWindow, FocusChangeMask);
        XFlush(state.focusDisplay);
    }
}

void PollFocus(GLWindow::State& state) {
    if (state.focusDisplay == nullptr) {
        return;
    }
    while (XPending(state.focusDisplay) > 0) {
        XEvent event;
        XNextEvent(state.focusDisplay, &event);
        if (event.type != FocusIn && event.type != FocusOut) {
            continue;
        }
        const XFocusChangeEvent& change = event.xfocus;
        // A grab (a drag, a window manager's move) hands the focus back when it ends;
        // the pointer's details are the focus following the pointer over the root.
        if (change.mode == NotifyGrab || change.mode == NotifyUngrab || change.detail == NotifyPointer ||
            change.detail == NotifyPointerRoot || change.detail == NotifyDetailNone) {
            continue;
        }
        const bool focused = event.type == FocusIn;
        if (focused != state.focused) {
            state.focused = focused;
            PushFocus(state, focused);
        }
    }
}

void CloseFocusWatch(GLWindow::State& state) {
    if (state.focusDisplay != nullptr) {
        XCloseDisplay(state.focusDisplay);
        state.focusDisplay = nullptr;
    }
}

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
