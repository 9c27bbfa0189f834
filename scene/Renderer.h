#pragma once

#include <GL/glu.h>

#include <optional>

#include "Game.h"
#include "Light.h"
#include "Material.h"
#include "Texture.h"
#include "ViewCopy.h"

class Flipper;
class GLWindow;
class SceneGeometry;

/// Draws one tick of the game into the window: the main view with the room, the
/// board on its stand, the pucks, the flippers, the light markers and the labels, and
/// the text panel at the right edge. It reads the game and changes none of it; the
/// lights, the material, the textures and the round shapes are its own.
class Renderer {
public:
    /// Makes no OpenGL call (it runs before a context exists); creates the quadrics.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The projection, the fixed OpenGL state and the lights' colours; the context
    /// is current.
    void SetUp();
    /// Reads the four pictures into their textures; the context is current.
    void LoadTextures();
    /// One frame of the last tick, up to the buffer swap. `fps` is the rate of the
    /// frames drawn before this one.
    void Draw(const Game& game, float fps, GLWindow& window);

private:
    /// Room for the text of the panel's still lines.
    static constexpr int StillLinesSize = 256;

    /// Everything the picture of the scenery (the room, the lights and their markers,
    /// the labels, the start prompt, the stand and the board) and of the panel's still
    /// lines depends on: while it stays the same, a saved copy of the window's colour
    /// and depth stands in for clearing it and drawing them anew.
    struct SceneryKey {
        float viewY = 0.0f;
        float viewZ = 0.0f;
        float yaw = 0.0f;
        float pitch = 0.0f;
        bool lightsOn[4] = {};
        bool wireframe = false;
        bool blendTextures = false;
        bool gameStarted = false;
        bool introShown = false;
        float introY = 0.0f;
        float introZ = 0.0f;
        bool followed = false;
        float followX = 0.0f;
        float followZ = 0.0f;
        /// The window's size, pixels.
        int width = 0;
        int height = 0;
        /// What the panel's still lines say.
        char stillLines[StillLinesSize] = {};
        bool operator==(const SceneryKey& other) const;
    };
    static SceneryKey SceneryKeyOf(const Game& game, int width, int height);

    // Steps of the frame, in the order Draw takes them.
    void EnterMainView(int width, int height);
    void EnterPanel(int width, int height);
    /// The scenery, in the main view.
    void DrawScenery(const Game& game);
    void EnterIntroFrame(const TickView& view);
    void DrawStartPrompt(const Game& game);
    void PlaceCamera(const Game& game);
    void PlaceLights(const Game& game);
    void DrawRoom(const Game& game);
    void SetGoldMaterial();
    void TurnTable(const Game& game);
    void DrawLabels();
    /// Follow mode turns the table and moves it so the first puck stays in front.
    void EnterFollowFrame(const TickView& view);
    /// The panel's lines that change only with a flipper's strength, a score or a win.
    static void FormatStillLines(const Game& game, char (&text)[StillLinesSize]);
    void DrawStillLines(const Game& game);
    /// A side's name, score and, once it has won, its winner line, from `topRow` down.
    void DrawSide(const char* label, const char* name, unsigned score, bool won, float topRow);
    /// The scenery's transforms alone, into the table's frame for the pieces.
    void EnterTableFrame(const Game& game);
    /// The pucks and the flippers, which move from tick to tick.
    void DrawPieces(const Game& game);
    /// Stacks of a straight cylinder or loops of a flat disk of a piece: `lines` in
    /// wireframe, one otherwise.
    int Bands(int lines) const;
    void DrawPuck(const Puck& puck, const TickView::PuckPose& pose);
    void DrawFlipper(const Flipper& flipper);
    void SetDefaultMaterial();
    /// The first puck's step and speed, and the frame rate: new every frame.
    void DrawMovingLines(const Game& game, float fps);
    void DrawRoomQuads(const SceneGeometry& scene);
    void DrawStand();
    void DrawBoard(const SceneGeometry& scene);
    /// Sets the colour, then the raster position (which latches the colour), then
    /// draws the text.
    void Text(float r, float g, float b, float x, float y, float z, const char* format, ...)
        __attribute__((format(printf, 8, 9)));

    Light m_light1;
    Light m_light2;
    Light m_light3;
    Light m_light4;
    Light m_spotLight;
    Texture m_corridorTexture;
    Texture m_puckTexture;
    Texture m_artTexture;
    Texture m_boardTexture;
    Material m_material;
    GLUquadric* m_puckQuadric = nullptr;
    GLUquadric* m_flipperQuadric = nullptr;
    GLUquadric* m_standQuadric = nullptr;
    ViewCopy m_sceneryCopy;
    /// The previous frame's scenery, and whether m_sceneryCopy holds its picture.
    std::optional<SceneryKey> m_lastKey;
    bool m_sceneryHeld = false;
    /// The window being drawn into, for its bitmap text; set only during Draw.
    GLWindow* m_window = nullptr;
    /// The frame is drawn as lines; set at the start of Draw.
    bool m_wireframe = false;
};
