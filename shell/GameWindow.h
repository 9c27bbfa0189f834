#pragma once

#include <cstdint>

#include "CollisionWorld.h"
#include "Flipper.h"
#include "GLWindow.h"
#include "Light.h"
#include "Material.h"
#include "Puck.h"
#include "SceneGeometry.h"
#include "Texture.h"

class Player;

/// The last pointer position passed to OnMouseMove, in window pixels (y from the
/// bottom edge); 0 at program start. A drag turns the view by the difference.
extern int s_lastMouseX;
extern int s_lastMouseY;

/// The one game window. It holds the whole game state by value; the input
/// callbacks, the frame, the session driver's trace and the tests read and write
/// its fields directly, so they are public. Fields are in the order of the game's
/// data model; a field neither the constructor nor OnCreate sets starts at zero.
///
/// The class is split by subsystem: lifecycle in shell/GameWindow.cpp, the strokes
/// in sim/GameWindowStrokes.cpp, the frame and the status panel in scene/, the
/// input callbacks and the computer opponent in play/.
class GameWindow : public GLWindow {
public:
    GameWindow();
    ~GameWindow() override;
    void OnCreate() override;
    void OnDisplay() override;
    void OnResize(int width, int height) override;
    void OnMouseButton(int button, bool down) override;
    void OnMouseMove(int x, int y) override;
    void OnKeyboard(int key, bool down) override;
    void OnIdle() override;

    /// One frame of all four strokes, with this frame's forces as their steps.
    void DriveFlippers();
    /// One frame of one stroke: `accumulator` is the flipper's stroke angle in
    /// degrees, `step` its angle step in degrees per frame.
    void DriveStroke(Flipper& flipper, float& accumulator, float step);
    /// The computer's reflex: fires flipper 2 or 3 at a puck in its firing zones.
    void RunComputerOpponent();
    /// The panel's status lines below the forces; refreshes the winner flags.
    void DrawStatusPanel();

    Light m_light1;
    Light m_light2;
    Light m_light3;
    Light m_light4;
    Light m_spotLight;
    bool m_light1On = false;
    bool m_light2On = false;
    bool m_light3On = false;
    bool m_light4On = false;
    SceneGeometry m_scene;
    /// View translations along z and y, world units; keys move them by 0.5.
    float m_viewZ = 0.0f;
    float m_viewY = 0.0f;
    /// Table turn about y and scene tilt about x, degrees.
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    bool m_leftButtonDown = false;
    bool m_rightButtonDown = false;
    bool m_blendTextures = false;
    bool m_fullscreen = false;
    Texture m_corridorTexture;
    Texture m_puckTexture;
    Texture m_artTexture;
    Texture m_boardTexture;
    Flipper m_flipper1;
    Flipper m_flipper2;
    Flipper m_flipper3;
    Flipper m_flipper4;
    Material m_material;
    CollisionWorld m_collisionWorld;
    /// Four pucks from OnCreate on; only the first m_puckCount take part in play.
    Puck* m_pucks = nullptr;
    std::uint32_t m_puckCount = 0;
    /// [0] "COMPUTER", [1] "USER".
    Player* m_players = nullptr;
    /// Force of flipper k+1 at index k: FlipperMass times Flipper::Force, 3.0 at the
    /// start strength; it is also that stroke's step in degrees per frame.
    float m_flipperForce[4] = {};
    bool m_computerArmed = false;
    /// Stroke angle accumulators, degrees, one per flipper.
    float m_strokeAngle[4] = {};
    bool m_gameStarted = false;
    bool m_followPuck = false;
    bool m_wireframe = false;
    /// Frames per second of the previous frame (shown only; nothing is scaled by it).
    float m_fps = 0.0f;
    /// Intro glide translations; they rise by 0.1 a frame to about -1 and -20.
    float m_introY = 0.0f;
    float m_introZ = 0.0f;

private:
    // Steps of the frame, in the order OnDisplay calls them.
    void ComputeForces();
    void ApplyIntroGlide();
    void DrawStartPrompt();
    void PlaceCamera();
    void PlaceLights();
    void DrawRoom();
    void SetGoldMaterial();
    void DrawLabels();
    void FollowPuck();
    void DrawTableAndPlay();
    void PlayOneFrame();
    void DrawFlippers();
    void SetDefaultMaterial();
    void DrawForceLines();
    /// A side's name, score and, once it has won, its winner line, from `topRow` down.
    void DrawSide(const char* label, const Player& side, float topRow);
    /// Sets the colour, then the raster position (which latches the colour), then
    /// draws the text.
    void Text(float r, float g, float b, float x, float y, float z, const char* format, ...)
        __attribute__((format(printf, 8, 9)));

    // Input.
    void ResetPuck(Puck& puck);
    void AddPuck();
    void RemovePuck();
    void ResetPucksAndWinners();
    void ResetScores();
    void ToggleFullscreen();
};
