/*
 * Holds plain pointers it never deletes, the windows packed from index 0 so that slot 0 is the
 * main window.
 */
#include "Registry.h"

bool Registry::SetApp(App* app) {
    if (m_app != nullptr) {
        return false;
    }
    m_app = app;
    return true;
}

void Registry::ClearApp(const App* app) {
    // An object that SetApp refused can call this without unregistering the one that holds the
    // place.
    if (m_app == app) {
        m_app = nullptr;
    }
}

bool Registry::AddWindow(GLWindow* window) {
    if (m_windowCount == MaxWindows) {
        return false;
    }
    m_windows[m_windowCount++] = window;
    return true;
}

void Registry::RemoveWindow(const GLWindow* window) {
    for (int i = 0; i < m_windowCount; ++i) {
        if (m_windows[i] == window) {
            // Keep the order: the main window stays the first one made.
            for (int j = i + 1; j < m_windowCount; ++j) {
                m_windows[j - 1] = m_windows[j];
            }
            // Removing A from A, B, C leaves B, C, C after the shift; the count drops to 2, the
            // leftover slot is cleared, and B is now the main window.
            m_windows[--m_windowCount] = nullptr;
            return;
        }
    }
}

GLWindow* Registry::Window(int index) const {
    return index >= 0 && index < m_windowCount ? m_windows[index] : nullptr;
}

GLWindow* Registry::MainWindow() const {
    return m_windowCount > 0 ? m_windows[0] : nullptr;
}
