#pragma once

#include "ElapsedTime.h"
#include "GLWindow.h"
#include "Game.h"
#include "Overlay.h"
#include "Renderer.h"
#include "Sound.h"
#include "StartMenu.h"

/// The one game window: the game, the renderer that draws it, and the platform's
/// callbacks that join them. Each tick is drawn by the renderer. Input reaches the game
/// through the session, which carries out what the game asks of the shell (the sound,
/// full screen, the end of the run).
class GameWindow : public GLWindow {
public:
    /// The game and the renderer read their data files from `data`.
    GameWindow(Main& main, const DataFolder& data);
    ~GameWindow() override;
    void OnCreate() override;
    void OnDisplay() override;
    void OnResize(int width, int height) override;
    void OnIdle() override;

    /// One tick of the game.
    void Tick() { m_game.Tick(); }

    Game& TheGame() { return m_game; }
    const Game& TheGame() const { return m_game; }
    /// Frames per second, averaged over about a second of drawn frames (shown only;
    /// nothing is scaled by it): one frame's rate jumps with every frame the loop waits
    /// out. Paced, a paused game is drawn only when something changes, and the rate
    /// holds still at the last one measured while it ran.
    float Fps() const { return m_fps; }
    /// Where the data files are read from.
    const DataFolder& Data() const { return m_data; }
    /// What the help says of the sound: on or off, and its volume.
    void ShowSound(Sound::State state, int volume);
    /// A line across the view about the match between two machines; empty for none.
    void ShowNetworkLine(const char* line) { m_overlay.SetNotice(line); }
    /// The start menu's item drawn at window pixel (x, y), y from the bottom edge, for
    /// the window as it stands; -1 for none.
    int MenuItemAt(int x, int y) const;

private:
    /// How long the frame rate is averaged over.
    static constexpr double RateSeconds = 1.0;
    /// Counts one more frame of `seconds` towards the frame rate.
    void CountFrame(double seconds);

    DataFolder m_data;
    Game m_game;
    /// What the renderer and the overlay draw, described afresh from the game before
    /// each frame, so input taken since the last tick shows as it always has.
    FrameDescription m_frame{};
    Renderer m_renderer;
    StartMenu m_menu;
    Overlay m_overlay;
    ElapsedTime m_frameTime;
    float m_fps = 0.0f;
    /// The frames counted towards the next average, and the seconds they took.
    int m_rateFrames = 0;
    double m_rateSeconds = 0.0;
    /// The last frame was drawn paced while the game was paused.
    bool m_restedLastFrame = false;
};
