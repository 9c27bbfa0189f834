// The frame: one picture of the last tick. Nothing here changes the game; the
// steps that move it are the tick's.

#include "Renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "BoardLayout.h"
#include "DataFiles.h"
#include "GLWindow.h"
#include "Scoreboard.h"
#include "ScreenLayout.h"
#include "StatusPanel.h"
#include "TextLine.h"

namespace {
/// The main view's width at the default size, which sets the panel text's scale.
constexpr int PanelScaleWidth = 800;
/// The perspective: vertical field of view in degrees (in a view taller than wide, the
/// field across it), near and far planes.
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

void Renderer::LoadTextures(const DataFolder& data) {
    // The room's fill is most of a frame drawn whole, and its texture's sampling most
    // of that: one mipmap level instead of two costs about a quarter less, and moves
    // about one pixel in four thousand by more than 24 in a channel. The stand and the
    // pucks, small on the screen, take one level too. The board's picture, large and
    // sharp, keeps the blend between levels: one level grows a patch of changed pixels
    // on it.
    m_corridorTexture.Load(data.Path(DataFiles::CorridorPicture), Texture::Minify::NearestLevel);
    m_artTexture.Load(data.Path(DataFiles::ArtPicture), Texture::Minify::NearestLevel);
    m_boardTexture.Load(data.Path(DataFiles::BoardPicture));
    m_puckTexture.Load(data.Path(DataFiles::PuckPicture), Texture::Minify::NearestLevel);
}

void Renderer::Draw(const FrameDescription& frame, float fps, GLWindow& window) {
    m_window = &window;
    const int width = window.Width();
    const int height = window.Height();
    const ScreenLayout layout(width, height);
    window.SetTextScale(layout.textScale);
    for (const float size : ScreenLayout::TextSizes)
        window.PrepareTextScale(layout.textScale * size);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, frame.room.blendTextures ? GL_BLEND : GL_MODULATE);
    glPolygonMode(GL_FRONT_AND_BACK, frame.room.wireframe ? GL_LINE : GL_FILL);
    m_pieces.SetWireframe(frame.room.wireframe);
    for (Light* light : {&m_light1, &m_light2, &m_light3, &m_light4, &m_spotLight})
        light->SetWireframe(frame.room.wireframe);

    // The copies hold the whole window, the panel's blank strip included, so that
    // bringing one back replaces the clear too: on the software renderer a clear of
    // the window costs about as much as the copy.
    const SceneryCache::Kept kept = m_scenery.Restore(frame, width, height);
    if (kept != SceneryCache::Kept::Scenery) {
        // The room's copy holds the panel's still lines too, since redrawing their text
        // is a good part of a frame that turns the table.
        bool stillLinesDrawn = kept == SceneryCache::Kept::Room;
        EnterMainView(width, height);
        glPushMatrix();
        if (kept == SceneryCache::Kept::Room) {
            if (frame.table.followed && !m_scenery.KeepsScenery() && !frame.room.wireframe)
                DrawPiecesDepth(frame);
            EnterRoom(frame, Room::BroughtBack);
            DrawTablePart(frame);
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            EnterRoom(frame, Room::DrawnAnew);
            // In wireframe the room goes first always, as over its copy: lines of the
            // room and of the table can meet at one depth, where the one drawn last
            // shows, and there is no fill for the other order to spare.
            if (m_scenery.KeepsRoom() || frame.room.wireframe) {
                DrawRoom(frame);
                // Before the table, so the room's copy holds the lines; the labels that
                // reach into the panel cross them as when they go last.
                glPushMatrix();
                glLoadIdentity();
                DrawStillLines(frame, width, height);
                EnterMainView(width, height);
                glPopMatrix();
                stillLinesDrawn = true;
                m_scenery.RoomDrawn(width, height);
                DrawTablePart(frame);
            } else {
                // The table first where the room alone is not kept: the depth test then
                // spares the room's textured pixels hidden behind the board and the
                // stand, the same picture at about a tenth less cost.
                glPushMatrix();
                DrawTablePart(frame);
                glPopMatrix();
                SetDefaultMaterial();
                glEnable(GL_LIGHTING);
                glColor3f(1.0f, 1.0f, 1.0f);
                DrawRoom(frame);
                m_scenery.RoomDrawn(width, height);
            }
        }
        glPopMatrix();
        if (!stillLinesDrawn)
            DrawStillLines(frame, width, height);
        m_scenery.Drawn(width, height);
    }

    EnterMainView(width, height);
    DrawMovingPieces(frame, Shading::Full);
    DrawLabelsOver(frame, width, height);
    if (m_matchLines.Collect(frame))
        m_matchLines.Draw(layout, BoardTop(frame, layout), window);
    if (layout.panelWidth > 0) {
        EnterPanel(width, height);
        StatusPanel::DrawMovingLines(frame, fps, window);
    }
    m_window = nullptr;
}

void Renderer::EnterMainView(int width, int height) {
    // The projection takes the view's shape, so the room is undistorted at any size;
    // at the default size the view is 800 by 800 and the aspect 1. A view taller than
    // wide keeps the field across it and sees more above and below, so the board stays
    // whole in a narrow window.
    const ScreenLayout layout(width, height);
    glViewport(0, 0, layout.viewWidth, layout.viewHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = static_cast<double>(layout.viewWidth) / layout.viewHeight;
    double fieldOfView = FieldOfView;
    if (aspect < 1.0) {
        constexpr double degrees = 180.0 / 3.14159265358979323846;
        fieldOfView = 2.0 * degrees * std::atan(std::tan(FieldOfView / 2.0 / degrees) / aspect);
    }
    gluPerspective(fieldOfView, aspect, NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
}

void Renderer::EnterPanel(int width, int height) {
    // The panel's text is placed as through the square projection of an 800-pixel
    // view: each line starts the same few pixels from the strip's left edge at any
    // size, and the rows spread over the window's height. At the default size that is
    // the picture the panel has always had. The projection's width grows with the
    // text, so the lines start as far into the wider strip as the text is larger; only
    // the viewport's leftmost part, the strip, lies inside the window.
    const ScreenLayout layout(width, height);
    const int scaleWidth = static_cast<int>(std::lround(PanelScaleWidth * layout.textScale));
    glViewport(width - layout.panelWidth, 0, scaleWidth, layout.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FieldOfView, 1.0, NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
}

void Renderer::DrawStillLines(const FrameDescription& frame, int width, int height) {
    const ScreenLayout layout(width, height);
    Scoreboard::Draw(frame.still, *frame.text, layout, *m_window);
    if (layout.panelWidth > 0) {
        EnterPanel(width, height);
        StatusPanel::DrawStillLines(frame.still, *frame.text, *m_window);
    }
}

int Renderer::BoardTop(const FrameDescription& frame, const ScreenLayout& layout) {
    // The board's corners at the play level as the frame shows them; the highest on
    // the screen is the board's top edge there.
    glPushMatrix();
    EnterTableFrame(frame);
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPopMatrix();
    double top = 0.0;
    for (const float x : {-BoardLayout::GoalLineX, BoardLayout::GoalLineX}) {
        for (const float z : {-BoardLayout::FlipperPivotZ, BoardLayout::FlipperPivotZ}) {
            GLdouble sx = 0.0, sy = 0.0, sz = 0.0;
            if (gluProject(x, BoardLayout::PlayLevel, z, model, projection, viewport, &sx, &sy, &sz) ==
                    GL_TRUE &&
                sz < 1.0)
                top = std::max(top, sy);
        }
    }
    return static_cast<int>(std::min(top, static_cast<double>(layout.viewHeight)));
}

void Renderer::EnterRoom(const FrameDescription& frame, Room room) {
    EnterIntroFrame(frame.room);
    PlaceCamera(frame);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    if (room == Room::DrawnAnew) {
        PlaceLights(frame);
    } else {
        // The lights stay where the frames of this room placed them, and texturing is
        // left on, as drawing the room leaves it.
        glEnable(GL_TEXTURE_2D);
    }
}

void Renderer::DrawTablePart(const FrameDescription& frame) {
    SetGoldMaterial();
    // From here on everything turns with the table; the room and the lights placed
    // before do not.
    TurnTable(frame);
    // The colour drives the material: white, whatever text went before.
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    EnterFollowFrame(frame.table);
    // The board before the stand beneath it, so the depth test spares the stand's
    // pixels the board hides.
    glBindTexture(GL_TEXTURE_2D, m_boardTexture.Name());
    m_pieces.DrawBoard(*frame.scene);
    glBindTexture(GL_TEXTURE_2D, m_artTexture.Name());
    m_pieces.DrawStand();
}

void Renderer::DrawLabelsOver(const FrameDescription& frame, int width, int height) {
    EnterMainView(width, height);
    glPushMatrix();
    EnterIntroFrame(frame.room);
    PlaceCamera(frame);
    TurnTable(frame);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    DrawLabels(frame);
    glPopMatrix();
}

void Renderer::EnterTableFrame(const FrameDescription& frame) {
    // The lights need no placing again: OpenGL keeps them where the scenery drawn in
    // this frame, or the one whose copy was brought back, put them (a copy is dropped
    // whenever the scenery is drawn without saving it).
    EnterIntroFrame(frame.room);
    PlaceCamera(frame);
    TurnTable(frame);
    EnterFollowFrame(frame.table);
}

void Renderer::EnterIntroFrame(const FrameDescription::Room& room) {
    if (room.introShown)
        glTranslatef(0.0f, room.introY, room.introZ);
}

void Renderer::TurnTable(const FrameDescription& frame) {
    glRotatef(frame.table.yaw, 0.0f, 1.0f, 0.0f);
}

void Renderer::EnterFollowFrame(const FrameDescription::Table& table) {
    if (table.followed) {
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(table.followX, 0.0f, table.followZ);
    }
}

void Renderer::DrawPiecesDepth(const FrameDescription& frame) {
    // Unlit and untextured: only the depth is kept, so any shading would be wasted.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    DrawMovingPieces(frame, Shading::DepthOnly);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::DrawMovingPieces(const FrameDescription& frame, Shading shading) {
    glPushMatrix();
    EnterTableFrame(frame);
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
    for (const FrameDescription::PuckPose& pose : frame.pucks) {
        if (pose.shown)
            m_pieces.DrawPuck(pose);
    }
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.25f, 0.0f, 0.0f);
    for (const FrameDescription::FlipperPose& flipper : frame.flippers)
        m_pieces.DrawFlipper(flipper);
    SetDefaultMaterial();
    glDisable(GL_LIGHTING);
    glPopMatrix();
}

void Renderer::DrawStartPrompt(const FrameDescription& frame) {
    DrawTextLine(*m_window, 1.0f, 1.0f, 0.0f, -2.0f, 5.0f, -1.5f, "START PLAY");
    DrawTextLine(*m_window, 1.0f, 1.0f, 0.0f, -3.0f, 4.0f, -1.5f, "%s", frame.text->startKey);
    DrawTextLine(*m_window, 1.0f, 1.0f, 1.0f, -3.0f, 3.0f, -1.5f, "%s", frame.text->startHelp);
}

void Renderer::PlaceCamera(const FrameDescription& frame) {
    glTranslatef(0.0f, frame.room.viewY, 0.0f);
    glTranslatef(0.0f, 0.0f, frame.room.viewZ);
    glRotatef(frame.room.pitch, 1.0f, 0.0f, 0.0f);
}

void Renderer::PlaceLights(const FrameDescription& frame) {
    // Placed after the camera and before the table's turn, so the lights stay
    // fixed to the room while the table turns.
    struct Placement {
        Light* light;
        bool on;
        GLenum id;
        float x, z;
    };
    const Placement placements[] = {{&m_light1, frame.room.lightsOn[0], GL_LIGHT0, -19.0f, 19.0f},
                                    {&m_light2, frame.room.lightsOn[1], GL_LIGHT1, 19.0f, 19.0f},
                                    {&m_light3, frame.room.lightsOn[2], GL_LIGHT2, 19.0f, -19.0f},
                                    {&m_light4, frame.room.lightsOn[3], GL_LIGHT3, -19.0f, -19.0f}};
    for (const Placement& p : placements) {
        if (p.on)
            p.light->EnablePoint(p.id, p.x, 9.0f, p.z, 1.0f);
        else
            p.light->Disable();
    }
    m_spotLight.EnableSpot(GL_LIGHT4, 0.0f, 19.0f, 0.0f, 0.0f);
}

void Renderer::DrawRoom(const FrameDescription& frame) {
    // The room keeps the material the previous frame left, or the table's caller set
    // back: the defaults, which are also OpenGL's own before the first frame.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_corridorTexture.Name());
    m_pieces.DrawRoom(*frame.scene);
    // The prompt stands in the intro's frame, before the camera, and goes after the
    // room behind it, with which its type's edges blend.
    if (frame.room.startPrompt) {
        glPushMatrix();
        glLoadIdentity();
        EnterIntroFrame(frame.room);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        DrawStartPrompt(frame);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glPopMatrix();
    }
}

void Renderer::SetGoldMaterial() {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_material.GoldAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_material.GoldDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_material.GoldSpecular());
    m_material.SetShininess(51.2f);
}

void Renderer::DrawLabels(const FrameDescription& frame) {
    // The first label stands about 170 units out, beyond the far plane of the
    // starting view, so it does not show.
    DrawTextLine(*m_window, 1.0f, 1.0f, 1.0f, -100.0f, -100.0f, -100.0f, "color correction");
    // Each label runs outwards from its end of the board, away from the flippers, so
    // none hides behind one: to the right of a point that shows right of the board's
    // middle, to the left of one that shows left of it.
    glRasterPos3f(0.0f, BoardLayout::PlayLevel, 0.0f);
    GLfloat middle[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, middle);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto label = [&](float x, float y, float z, const char* text) {
        glColor3f(1.0f, 1.0f, 1.0f);
        glRasterPos3f(x, y, z);
        GLfloat at[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
        const float gap = 6.0f * m_window->TextScale();
        const float width = static_cast<float>(m_window->TextWidth(text));
        float left = at[0] >= middle[0] ? at[0] + gap : at[0] - gap - width;
        // Where the view is too narrow for the label beside the board, it keeps inside
        // the view, over the board's end, rather than run off the edge.
        left = std::max(0.0f, std::min(left, static_cast<float>(viewport[2]) - width));
        const float shift = left - at[0];
        // A bitmap of no pixels only moves the raster position, in window pixels.
        glBitmap(0, 0, 0.0f, 0.0f, shift, 0.0f, nullptr);
        m_window->Printf("%s", text);
    };
    const ScreenText& text = *frame.text;
    if (frame.table.networkSide == 0) {
        // The left end's player between two machines sees the table turned half round:
        // their near side is the far side of the usual view.
        label(-5.0f, -1.0f, -5.0f, text.leftButtonLabel);
        label(-5.0f, -1.0f, 5.0f, text.rightButtonLabel);
        label(5.0f, -1.3f, -5.3f, text.otherPlayerLabel);
        return;
    }
    label(5.0f, -1.0f, 5.0f, text.leftButtonLabel);
    label(5.0f, -1.0f, -5.0f, text.rightButtonLabel);
    if (frame.table.networkSide == 1) {
        label(-5.0f, -1.3f, 5.3f, text.otherPlayerLabel);
    } else if (frame.table.twoPlayers) {
        label(-5.0f, -1.0f, 5.0f, text.secondPlayerNearLabel);
        label(-5.0f, -1.0f, -5.0f, text.secondPlayerFarLabel);
        label(5.0f, -0.4f, 5.0f, text.firstPlayerLabel);
    } else {
        label(-5.0f, -1.3f, 5.3f, text.computerLabel);
    }
}

void Renderer::SetDefaultMaterial() {
    m_material.SetShininess(0.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_material.DefaultAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_material.DefaultDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_material.DefaultSpecular());
}
