#pragma once

class App;
class GLWindow;

/// Who is there in a loop: the one application object and the windows in the order
/// they were made (the first is the main window). Each registers itself with the
/// loop it is made for.
class Registry {
public:
    static constexpr int MaxWindows = 8;

    /// false if another application object is registered already.
    bool SetApp(App* app);
    void ClearApp(const App* app);
    App* TheApp() const { return m_app; }

    /// false when MaxWindows are registered already.
    bool AddWindow(GLWindow* window);
    void RemoveWindow(const GLWindow* window);
    int WindowCount() const { return m_windowCount; }
    GLWindow* Window(int index) const;
    /// The first registered window still registered, or null.
    GLWindow* MainWindow() const;

private:
    App* m_app = nullptr;
    GLWindow* m_windows[MaxWindows] = {};
    int m_windowCount = 0;
};
