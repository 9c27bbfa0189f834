#include "Main.h"

#include "App.h"
#include "GLWindowState.h"
#include "HeapTuning.h"
#include "NativeWindow.h"
#include "Report.h"
#include "WindowSystem.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <thread>

Main::Main(const char* programName) {
    snprintf(m_programName, sizeof m_programName, "%s", programName);
}

int Main::Execute() {
    if (!Start()) {
        return ExitCode::NoDisplay;
    }
    while (Step()) {
    }
    return Finish();
}

bool Main::Start() {
    m_loopEnded = false;
    m_exitCode = ExitCode::Ok;
    m_ticks = 0;
    m_tickClock.Restart();
    KeepFreedFrameMemory();
    if (m_nullWindowSystem) {
        m_tickClock.SetRate(0.0);
        if (App* app = m_members.TheApp()) {
            app->OnCreate();
        }
        if (m_hooks.tickEnd != nullptr) {
            m_hooks.tickEnd(m_hooks.context, 0);
        }
        return true;
    }
    if (!OpenWindowSystem(m_programName)) {
        return false;
    }
    if (App* app = m_members.TheApp()) {
        app->OnCreate();
    }
    GLWindow::State* fresh[Registry::MaxWindows];
    int freshCount = 0;
    for (int i = 0; i < m_members.WindowCount(); ++i) {
        GLWindow::State& state = *m_members.Window(i)->PlatformState();
        if (state.glutId == 0) {
            CreateNativeWindow(state);
            fresh[freshCount++] = &state;
        }
    }
    GLWindow* main = m_members.MainWindow();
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
    if (m_hooks.tickEnd != nullptr) {
        m_hooks.tickEnd(m_hooks.context, 0);
    }
    return true;
}

void Main::Deliver(GLWindow& window, const InputEvent& event) {
    if (m_hooks.deliver != nullptr) {
        m_hooks.deliver(m_hooks.context, event);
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
    case InputEvent::Kind::Focus:
    case InputEvent::Kind::Menu:
    case InputEvent::Kind::Pad:
        // No callback of the window's: the deliver hook above is where it is heard.
        break;
    }
}

/// Delivers what is queued now; events posted meanwhile wait for the next boundary,
/// so a callback that posts cannot keep the loop here.
void Main::DeliverQueued(GLWindow& window) {
    GLWindow::State& state = *window.PlatformState();
    // A window the toolkit has not made (or has closed) takes no input, unless there
    // is no toolkit at all.
    const bool open = state.glutId != 0 || m_nullWindowSystem;
    InputEvent event;
    for (int n = state.input.Size(); n > 0 && !m_loopEnded && open && state.input.Pop(event); --n) {
        if (state.glutId != 0) {
            glutSetWindow(state.glutId);
        }
        Deliver(window, event);
    }
}

/// The main window is unmapped: nothing ticks or is drawn, and the tick clock starts
/// afresh once it shows again.
bool Main::MainWindowHidden() const {
    GLWindow* main = m_members.MainWindow();
    return main != nullptr && main->PlatformState()->hidden;
}

void Main::PollGamePads() {
    GLWindow* main = m_members.MainWindow();
    if (!m_liveInput || main == nullptr || main->PlatformState()->glutId == 0) {
        return;
    }
    if (!m_gamePadsTried) {
        // Where the machine has no input devices yet, it is looked at again now and then:
        // one may come, and a controller with it.
        const auto now = std::chrono::steady_clock::now();
        if (now < m_nextInputDeviceLook)
            return;
        m_nextInputDeviceLook = now + InputDeviceLookInterval;
        if (!GamePads::InputDevicesPresent())
            return;
        m_gamePadsTried = true;
        m_gamePads.OpenInBackground();
    }
    m_gamePads.Poll(main->PlatformState()->input);
}

bool Main::Step() {
    if (m_loopEnded) {
        return false;
    }
    if (!m_nullWindowSystem) {
        if (m_tickClock.Waits()) {
            std::this_thread::sleep_until(m_tickClock.NextTick());
        }
        glutMainLoopEvent();
        for (int i = 0; i < m_members.WindowCount(); ++i) {
            PollFocus(*m_members.Window(i)->PlatformState());
        }
        PollGamePads();
        // The main window gone in any way (closed, or its object destroyed) ends the loop.
        GLWindow* main = m_members.MainWindow();
        if (main == nullptr || main->PlatformState()->glutId == 0) {
            m_loopEnded = true;
        }
        if (m_loopEnded) {
            return false;
        }
        if (MainWindowHidden()) {
            m_tickClock.Restart();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return true;
        }
    }
    bool ticked = false;
    bool held = false;
    for (int due = m_tickClock.Due(TickClock::Clock::now()); due > 0 && !m_loopEnded; --due) {
        for (int i = 0; i < m_members.WindowCount(); ++i) {
            DeliverQueued(*m_members.Window(i));
        }
        if (m_loopEnded) {
            break;
        }
        if (m_hooks.mayTick != nullptr && !m_hooks.mayTick(m_hooks.context)) {
            // The ticks that fell due while held run as soon as they may, as a late
            // pass's do, up to the most a frame runs.
            held = true;
            break;
        }
        if (m_hooks.tick != nullptr) {
            m_hooks.tick(m_hooks.context);
        }
        ++m_ticks;
        ticked = true;
        if (m_hooks.tickEnd != nullptr) {
            m_hooks.tickEnd(m_hooks.context, m_ticks);
        }
    }
    if (App* app = m_members.TheApp()) {
        app->OnIdle();
    }
    for (int i = 0; i < m_members.WindowCount(); ++i) {
        GLWindow* window = m_members.Window(i);
        if (window->PlatformState()->glutId != 0) {
            window->OnIdle();
        }
    }
    // Paced, ticks that changed nothing on screen are not drawn: a paused game rests
    // instead of drawing the same picture at the tick rate.
    // Held, a frame is drawn only for what the application says changed while it waits.
    const bool changed = (ticked && (!m_tickClock.Paced() || m_hooks.changed == nullptr ||
                                     m_hooks.changed(m_hooks.context))) ||
                         (held && !ticked && m_hooks.changed != nullptr && m_hooks.changed(m_hooks.context));
    // A frame shows a tick that no frame has shown yet, or what changed while held.
    for (int i = 0; i < m_members.WindowCount() && (ticked || held); ++i) {
        GLWindow* window = m_members.Window(i);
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
    return !m_loopEnded;
}

int Main::Finish() {
    if (App* app = m_members.TheApp()) {
        app->OnDestroy();
    }
    return m_exitCode;
}

void Main::Quit(int code) {
    m_exitCode = code;
    m_loopEnded = true;
}
