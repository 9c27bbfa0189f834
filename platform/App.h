#pragma once

class Main;

/// The application object. One exists for each loop; its constructor registers it
/// with the loop and its destructor takes it off again. The virtual hooks are listed
/// in the order the loop uses them: once before the windows are made, on every idle
/// pass, once after the loop has ended.
class App {
public:
    explicit App(Main& main);
    virtual void OnCreate();
    virtual void OnIdle();
    virtual void OnDestroy();
    virtual ~App();

    App(const App&) = delete;
    App& operator=(const App&) = delete;

private:
    Main& m_main;
};
