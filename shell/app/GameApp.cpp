#include "GameApp.h"

// Destroying the window (and with it every game object) is all there is to do.
GameApp::~GameApp() = default;
