#pragma once

#include "App.h"
#include "GameWindow.h"

/// The application object: it holds the one game window by value.
class GameApp : public App {
public:
    ~GameApp() override;

    GameWindow m_window;
};
