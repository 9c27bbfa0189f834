#include "Registry.h"

namespace {
App* s_app = nullptr;
GLWindow* s_windows[Registry::MaxWindows] = {};
int s_windowCount = 0;
bool s_glutReady = false;
} // namespace

bool Registry::SetApp(App* app) {
    if (s_app != nullptr) {
        return false;
    }
    s_app = app;
    return true;
}

void Registry::ClearApp(const App* app) {
    if (s_app == app) {
        s_app = nullptr;
    }
}

App* Registry::TheApp() {
    return s_app;
}

bool Registry::AddWindow(GLWindow* window) {
    if (s_windowCount == MaxWindows) {
        return false;
    }
    s_windows[s_windowCount++] = window;
    return true;
}

void Registry::RemoveWindow(const GLWindow* window) {
    for (int i = 0; i < s_windowCount; ++i) {
        if (s_windows[i] == window) {
            // Keep the order: the main window stays the first one made.
            for (int j = i + 1; j < s_windowCount; ++j) {
                s_windows[j - 1] = s_windows[j];
            }
            s_windows[--s_windowCount] = nullptr;
            return;
        }
    }
}

int Registry::WindowCount() {
    return s_windowCount;
}

GLWindow* Registry::Window(int index) {
    return index >= 0 && index < s_windowCount ? s_windows[index] : nullptr;
}

GLWindow* Registry::MainWindow() {
    return s_windowCount > 0 ? s_windows[0] : nullptr;
}

bool Registry::GlutReady() {
    return s_glutReady;
}

void Registry::SetGlutReady(bool ready) {
    s_glutReady = ready;
}
