#pragma once

#include "App.h"
#include "GameWindow.h"

/// The application object: it holds the one game window by value.
class GameApp : public App {
public:
    explicit GameApp(Main& main) : App(main), m_window(main) {}
    ~GameApp() override;

    GameWindow m_window;
};
