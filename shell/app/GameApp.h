#pragma once

#include "App.h"
#include "GameWindow.h"

/// The application object: it holds the one game window by value.
class GameApp : public App {
public:
    /// The game reads its data files from `data`.
    explicit GameApp(const DataFolder& data) : m_window(data) {}
    ~GameApp() override;

    GameWindow m_window;
};
