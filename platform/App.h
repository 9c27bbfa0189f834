#pragma once

/// The application object. Exactly one exists; its constructor registers it with
/// Main and its destructor takes it off again. The virtual hooks are listed in the
/// order the loop uses them: once before the windows are made, on every idle pass,
/// once after the loop has ended.
class App {
public:
    App();
    virtual void OnCreate();
    virtual void OnIdle();
    virtual void OnDestroy();
    virtual ~App();

    App(const App&) = delete;
    App& operator=(const App&) = delete;
};
