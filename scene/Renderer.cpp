// The frame: one picture of the last tick. Nothing here changes the game; the
// steps that move it are the tick's.

#include "Renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "DataFiles.h"
#include "GLWindow.h"
#include "StatusPanel.h"
#include "TextLine.h"

namespace {
constexpr int PanelWidth = StatusPanel::Width;
/// The main view's width at the default size, which sets the panel text's scale.
constexpr int PanelScaleWidth = 800;
/// The perspective: vertical field of view in degrees, near and far planes.
constexpr double FieldOfView = 60.0;
constexpr double NearPlane = 1.0;
constexpr double FarPlane = 100.0;
} // namespace

void Renderer::SetUp() {
    // The projections are the main view's and the panel's, set as each is entered.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    // No blending: every colour, material and texel the game draws has alpha 1, so
    // it would only read back each pixel to weigh it by zero.
    glDisable(GL_BLEND);
    glEnable(GL_COLOR_MATERIAL);
    // The second call replaces the first: the current colour drives the diffuse
    // reflectance, so each object's glColor decides its lit colour.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);

    struct Colour {
        Light* light;
        float r, g, b;
    };
    const Colour colours[] = {{&m_light1, 1.0f, 0.0f, 0.0f},
                              {&m_light2, 0.0f, 1.0f, 0.0f},
                              {&m_light3, 0.0f, 0.0f, 1.0f},
                              {&m_light4, 1.0f, 1.0f, 0.0f},
                              {&m_spotLight, 0.3f, 0.5f, 1.0f}};
    for (const Colour& c : colours) {
        c.light->SetAmbient(c.r, c.g, c.b, 1.0f);
        c.light->SetDiffuse(c.r, c.g, c.b, 1.0f);
        c.light->SetSpecular(c.r, c.g, c.b, 1.0f);
    }
    // A 2-degree spot pointing straight down from a light at infinity above: its
    // direction equals the spot direction, so the cone never cuts it off.
    m_spotLight.SetSpotCutoff(2.0f);
    m_spotLight.SetSpotExponent(2.0f);
    m_spotLight.SetSpotDirection(0.0f, -1.0f, 0.0f);
    glEnable(GL_LIGHTING);
    m_scenery.SetUp();
}

void Renderer::LoadTextures() {
    // The room's fill is most of a frame drawn whole, and its texture's sampling most
    // of that: one mipmap level instead of two costs about a quarter less, and moves
    // about one pixel in four thousand by more than 24 in a channel. The stand and the
    // pucks, small on the screen, take one level too. The board's picture, large and
    // sharp, keeps the blend between levels: one level grows a patch of changed pixels
    // on it.
    m_corridorTexture.Load(DataFiles::CorridorPicture, Texture::Minify::NearestLevel);
    m_artTexture.Load(DataFiles::ArtPicture, Texture::Minify::NearestLevel);
    m_boardTexture.Load(DataFiles::BoardPicture);
    m_puckTexture.Load(DataFiles::PuckPicture, Texture::Minify::NearestLevel);
}

void Renderer::Draw(const Game& game, float fps, GLWindow& window) {
    m_window = &window;
    const int width = window.Width();
    const int height = window.Height();
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, game.BlendTextures() ? GL_BLEND : GL_MODULATE);
    glPolygonMode(GL_FRONT_AND_BACK, game.Wireframe() ? GL_LINE : GL_FILL);
    m_pieces.SetWireframe(game.Wireframe());
    for (Light* light : {&m_light1, &m_light2, &m_light3, &m_light4, &m_spotLight})
        light->SetWireframe(game.Wireframe());

    // The copies hold the whole window, the panel's blank strip included, so that
    // bringing one back replaces the clear too: on the software renderer a clear of
    // the window costs about as much as the copy.
    const SceneryCache::Kept kept = m_scenery.Restore(game, width, height);
    if (kept != SceneryCache::Kept::Scenery) {
        // The room's copy holds the panel's still lines too, since redrawing their text
        // is a good part of a frame that turns the table.
        bool stillLinesDrawn = kept == SceneryCache::Kept::Room;
        EnterMainView(width, height);
        glPushMatrix();
        if (kept == SceneryCache::Kept::Room) {
            if (game.View().followed && !m_scenery.KeepsScenery() && !game.Wireframe())
                DrawPiecesDepth(game);
            EnterRoom(game, Room::BroughtBack);
            DrawTablePart(game);
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            EnterRoom(game, Room::DrawnAnew);
            if (m_scenery.KeepsRoom()) {
                DrawRoom(game);
                // Before the table, so the room's copy holds the lines; the labels that
                // reach into the panel cross them as when they go last.
                glPushMatrix();
                glLoadIdentity();
                DrawStillLines(game, width, height);
                EnterMainView(width, height);
                glPopMatrix();
                stillLinesDrawn = true;
                m_scenery.RoomDrawn(width, height);
                DrawTablePart(game);
            } else {
                // The table first where the room alone is not kept: the depth test then
                // spares the room's textured pixels hidden behind the board and the
                // stand, the same picture at about a tenth less cost.
                glPushMatrix();
                DrawTablePart(game);
                glPopMatrix();
                SetDefaultMaterial();
                glEnable(GL_LIGHTING);
                glColor3f(1.0f, 1.0f, 1.0f);
                DrawRoom(game);
                m_scenery.RoomDrawn(width, height);
            }
        }
        glPopMatrix();
        if (!stillLinesDrawn)
            DrawStillLines(game, width, height);
        m_scenery.Drawn(width, height);
    }

    EnterMainView(width, height);
    DrawMovingPieces(game, Shading::Full);
    m_matchLines.Draw(game, std::max(1, width - PanelWidth), height, window);
    EnterPanel(width, height);
    StatusPanel::DrawMovingLines(game, fps, window);
    m_window = nullptr;
}

void Renderer::EnterMainView(int width, int height) {
    // The projection takes the view's shape, so the room is undistorted at any size;
    // at the default size the view is 800 by 800 and the aspect 1.
    const int viewWidth = std::max(1, width - PanelWidth);
    const int viewHeight = std::max(1, height);
    glViewport(0, 0, viewWidth, viewHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FieldOfView, static_cast<double>(viewWidth) / viewHeight, NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
}

void Renderer::EnterPanel(int width, int height) {
    // The panel's text is placed as through the square projection of an 800-pixel
    // view: each line starts the same few pixels from the strip's left edge at any
    // size, and the rows spread over the window's height. At the default size that is
    // the picture the panel has always had. Only the viewport's leftmost 200 pixels
    // lie inside the window.
    glViewport(width - PanelWidth, 0, PanelScaleWidth, std::max(1, height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FieldOfView, 1.0, NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
}

void Renderer::DrawStillLines(const Game& game, int width, int height) {
    EnterPanel(width, height);
    StatusPanel::DrawStillLines(game, *m_window);
}

void Renderer::EnterRoom(const Game& game, Room room) {
    EnterIntroFrame(game.View());
    // The prompt stands in the intro's frame, before the camera.
    if (room == Room::DrawnAnew)
        DrawStartPrompt(game);
    PlaceCamera(game);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    if (room == Room::DrawnAnew) {
        PlaceLights(game);
    } else {
        // The lights stay where the frames of this room placed them, and texturing is
        // left on, as drawing the room leaves it.
        glEnable(GL_TEXTURE_2D);
    }
}

void Renderer::DrawTablePart(const Game& game) {
    const TickView& view = game.View();
    SetGoldMaterial();
    // From here on everything turns with the table; the room and the lights placed
    // before do not.
    TurnTable(game);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawLabels(game.TwoPlayers());
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    EnterFollowFrame(view);
    // The board before the stand beneath it, so the depth test spares the stand's
    // pixels the board hides.
    glBindTexture(GL_TEXTURE_2D, m_boardTexture.Name());
    m_pieces.DrawBoard(game.Scene());
    glBindTexture(GL_TEXTURE_2D, m_artTexture.Name());
    m_pieces.DrawStand();
}

void Renderer::EnterTableFrame(const Game& game) {
    // The lights need no placing again: OpenGL keeps them where the scenery drawn in
    // this frame, or the one whose copy was brought back, put them (a copy is dropped
    // whenever the scenery is drawn without saving it).
    EnterIntroFrame(game.View());
    PlaceCamera(game);
    TurnTable(game);
    EnterFollowFrame(game.View());
}

void Renderer::EnterIntroFrame(const TickView& view) {
    if (view.introShown)
        glTranslatef(0.0f, view.introY, view.introZ);
}

void Renderer::TurnTable(const Game& game) {
    glRotatef(game.Yaw(), 0.0f, 1.0f, 0.0f);
}

void Renderer::EnterFollowFrame(const TickView& view) {
    if (view.followed) {
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(view.followX, 0.0f, view.followZ);
    }
}

void Renderer::DrawPiecesDepth(const Game& game) {
    // Unlit and untextured: only the depth is kept, so any shading would be wasted.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    DrawMovingPieces(game, Shading::DepthOnly);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::DrawMovingPieces(const Game& game, Shading shading) {
    glPushMatrix();
    EnterTableFrame(game);
    // Set afresh, as what went before left them: the still lines turned lighting and
    // texturing off, and a restored frame drew nothing before.
    SetGoldMaterial();
    if (shading == Shading::Full) {
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, m_puckTexture.Name());
    // Before play starts, and for a parked puck, the tick saw no puck.
    for (std::uint32_t i = 0; i < MaxPucks; ++i) {
        const TickView::PuckPose& pose = game.View().pucks[i];
        if (pose.shown)
            m_pieces.DrawPuck(game.Pucks()[i], pose);
    }
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.25f, 0.0f, 0.0f);
    for (int k = 0; k < FlipperCount; ++k)
        m_pieces.DrawFlipper(game.Flippers()[k]);
    SetDefaultMaterial();
    glDisable(GL_LIGHTING);
    glPopMatrix();
}

void Renderer::DrawStartPrompt(const Game& game) {
    if (game.GameStarted())
        return;
    DrawTextLine(*m_window, 1.0f, 1.0f, 0.0f, -2.0f, 5.0f, -1.5f, "START PLAY");
    DrawTextLine(*m_window, 1.0f, 1.0f, 0.0f, -3.0f, 4.0f, -1.5f, "Hit B Key On Your KeyBoard");
    DrawTextLine(*m_window, 1.0f, 1.0f, 1.0f, -3.0f, 3.0f, -1.5f, "H or F1: help, rules and controls");
}

void Renderer::PlaceCamera(const Game& game) {
    glTranslatef(0.0f, game.ViewY(), 0.0f);
    glTranslatef(0.0f, 0.0f, game.ViewZ());
    glRotatef(game.Pitch(), 1.0f, 0.0f, 0.0f);
}

void Renderer::PlaceLights(const Game& game) {
    // Placed after the camera and before the table's turn, so the lights stay
    // fixed to the room while the table turns.
    struct Placement {
        Light* light;
        bool on;
        GLenum id;
        float x, z;
    };
    const Placement placements[] = {{&m_light1, game.LightsOn()[0], GL_LIGHT0, -19.0f, 19.0f},
                                    {&m_light2, game.LightsOn()[1], GL_LIGHT1, 19.0f, 19.0f},
                                    {&m_light3, game.LightsOn()[2], GL_LIGHT2, 19.0f, -19.0f},
                                    {&m_light4, game.LightsOn()[3], GL_LIGHT3, -19.0f, -19.0f}};
    for (const Placement& p : placements) {
        if (p.on)
            p.light->EnablePoint(p.id, p.x, 9.0f, p.z, 1.0f);
        else
            p.light->Disable();
    }
    m_spotLight.EnableSpot(GL_LIGHT4, 0.0f, 19.0f, 0.0f, 0.0f);
}

void Renderer::DrawRoom(const Game& game) {
    // The room keeps the material the previous frame left, or the table's caller set
    // back: the defaults, which are also OpenGL's own before the first frame.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_corridorTexture.Name());
    m_pieces.DrawRoom(game.Scene());
}

void Renderer::SetGoldMaterial() {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_material.GoldAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_material.GoldDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_material.GoldSpecular());
    m_material.SetShininess(51.2f);
}

void Renderer::DrawLabels(bool twoPlayers) {
    // The first label stands about 170 units out, beyond the far plane of the
    // starting view, so it does not show.
    DrawTextLine(*m_window, 1.0f, 1.0f, 1.0f, -100.0f, -100.0f, -100.0f, "color correction");
    DrawTextLine(*m_window, 1.0f, 1.0f, 1.0f, 5.0f, -1.0f, 5.0f, "Left Mouse Button");
    DrawTextLine(*m_window, 1.0f, 1.0f, 1.0f, 5.0f, -1.0f, -5.0f, "Right Mouse Button");
    DrawTextLine(*m_window, 1.0f, 1.0f, 1.0f, -5.0f, -1.3f, 5.3f,
                 twoPlayers ? "Player 2: Q near, W far" : "Computer Controlled");
    if (twoPlayers)
        DrawTextLine(*m_window, 1.0f, 1.0f, 1.0f, 5.0f, -0.4f, 5.0f, "Player 1");
}

void Renderer::SetDefaultMaterial() {
    m_material.SetShininess(0.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_material.DefaultAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_material.DefaultDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_material.DefaultSpecular());
}
