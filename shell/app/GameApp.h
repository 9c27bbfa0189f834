#pragma once

#include "App.h"
#include "GameWindow.h"

/// The application object: it holds the one game window by value.
class GameApp : public App {
public:
    /// The game reads its data files from `data`.
    GameApp(Main& main, const DataFolder& data) : App(main), m_window(main, data) {}
    ~GameApp() override;

    GameWindow m_window;
};
