#pragma once

#include "DataFolder.h"
#include "Frame.h"
#include "Light.h"
#include "MatchLines.h"
#include "Material.h"
#include "Pieces.h"
#include "SceneryCache.h"
#include "ScreenLayout.h"
#include "Texture.h"

class GLWindow;

/// Draws one tick of the game into the window: the main view with the room, the
/// board on its stand, the pucks, the flippers, the light markers and the labels, and
/// the text panel at the right edge, all from the frame's description: it sees
/// nothing else of the game, and changes none of it. The lights, the material, the
/// textures and the round shapes are its own. The frame's steps are here; the panel's
/// text is StatusPanel's, the kept picture of the scenery SceneryCache's, and the
/// shapes Pieces'.
class Renderer {
public:
    /// Makes no OpenGL call: it runs before a context exists.
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The projection, the fixed OpenGL state and the lights' colours; the context
    /// is current.
    void SetUp();
    /// Reads the four pictures from `data` into their textures; the context is current.
    void LoadTextures(const DataFolder& data = DataFolder());
    /// One frame of the last tick, up to the buffer swap. `fps` is the rate of the
    /// frames drawn before this one.
    void Draw(const FrameDescription& frame, float fps, GLWindow& window);

private:
    // Steps of the frame, in the order Draw takes them.
    void EnterMainView(int width, int height);
    void EnterPanel(int width, int height);
    /// The panel's lines that change only with a force, a score or a winner, drawn
    /// once with the scenery, in the panel's projection.
    void DrawStillLines(const FrameDescription& frame, int width, int height);
    /// Whether this frame draws the room or brought it back from its copy.
    enum class Room { DrawnAnew, BroughtBack };
    /// The room's frame (the intro's translation and the camera). A room drawn anew
    /// also gets the lights with their markers, and DrawRoom the start prompt: all that
    /// stays put, with the room, while the table turns or the camera follows a puck.
    /// One brought back gets the state drawing it would have left.
    void EnterRoom(const FrameDescription& frame, Room room);
    /// The rest of the scenery, which turns with the table: the stand and the board.
    void DrawTablePart(const FrameDescription& frame);
    /// The board's labels, every frame after the moving pieces: the edges of their
    /// type blend with what is behind them, which must be there already, and in every
    /// frame the same, whether the scenery was drawn or brought back, and whether the
    /// pieces' depth went first.
    void DrawLabelsOver(const FrameDescription& frame, int width, int height);
    void EnterIntroFrame(const FrameDescription::Room& room);
    void DrawStartPrompt(const FrameDescription& frame);
    void PlaceCamera(const FrameDescription& frame);
    void PlaceLights(const FrameDescription& frame);
    /// The room, then the start prompt in front of it.
    void DrawRoom(const FrameDescription& frame);
    void SetGoldMaterial();
    void TurnTable(const FrameDescription& frame);
    /// The board's labels; with two players they name the sides.
    void DrawLabels(const FrameDescription& frame);
    /// Follow mode turns the table and moves it so the first puck stays in front.
    void EnterFollowFrame(const FrameDescription::Table& table);
    /// The highest window row of the board's playing field as the frame shows it,
    /// within the main view; the match lines stand over it. In the main view's
    /// projection.
    int BoardTop(const FrameDescription& frame, const ScreenLayout& layout);
    /// The scenery's transforms alone, into the table's frame for the pieces.
    void EnterTableFrame(const FrameDescription& frame);
    /// Lit and textured, or only their depth.
    enum class Shading { Full, DepthOnly };
    /// The pucks and the flippers, which move from tick to tick, in the table's frame.
    void DrawMovingPieces(const FrameDescription& frame, Shading shading);
    /// The pieces' depth alone, ahead of the table's parts over a room brought back
    /// in the follow view: the depth test then spares the board's textured pixels
    /// under the followed puck and the flippers near it, which cover much of the
    /// window, and the puck's own hidden faces. The pieces drawn last find at each
    /// pixel the depth they left there or a nearer one, and every other part keeps or
    /// loses its pixels exactly as it did, so the picture is the same to the bit.
    /// Elsewhere the pieces are small and the extra pass costs more than it spares;
    /// never where the frame's scenery is kept (its copy must hold no piece), nor in
    /// wireframe, which has no fill to spare.
    void DrawPiecesDepth(const FrameDescription& frame);
    void SetDefaultMaterial();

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
    Pieces m_pieces;
    SceneryCache m_scenery;
    MatchLines m_matchLines;
    /// The window being drawn into, for its bitmap text; set only during Draw.
    GLWindow* m_window = nullptr;
};
