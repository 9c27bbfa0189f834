#pragma once

class App;
class GLWindow;

/// Who is there: the one application object and the windows in the order they
/// were made (the first is the main window), and whether freeglut is running.
/// Everything is plain static data, so objects built during static initialisation
/// can register before main() whatever the order of initialisation.
class Registry {
public:
    static constexpr int MaxWindows = 8;

    /// false if another application object is registered already.
    static bool SetApp(App* app);
    static void ClearApp(const App* app);
    static App* TheApp();

    /// false when MaxWindows are registered already.
    static bool AddWindow(GLWindow* window);
    static void RemoveWindow(const GLWindow* window);
    static int WindowCount();
    static GLWindow* Window(int index);
    /// The first registered window still registered, or null.
    static GLWindow* MainWindow();

    /// true once freeglut is initialised and not failed: only then may glut calls be made.
    static bool GlutReady();
    static void SetGlutReady(bool ready);
};
