// The frame: one picture of the last tick. Nothing here changes the game; the
// steps that move it are the tick's.

#include "Renderer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <GL/gl.h>

#include "Flipper.h"
#include "GLWindow.h"
#include "Game.h"
#include "Player.h"
#include "SceneGeometry.h"

namespace {
/// Width of the text panel at the window's right edge, pixels.
constexpr int PanelWidth = 200;
/// Raster x and z of every panel line; rows step by 1 in y, top to bottom.
constexpr float LineX = -12.0f;
constexpr float LineZ = -1.5f;

void SendVertex(const Vector3& normal, const Vector3& corner) {
    glNormal3f(static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z));
    glVertex3f(static_cast<float>(corner.x), static_cast<float>(corner.y), static_cast<float>(corner.z));
}
} // namespace

Renderer::Renderer()
    : m_puckQuadric(gluNewQuadric()), m_flipperQuadric(gluNewQuadric()), m_standQuadric(gluNewQuadric()) {}

Renderer::~Renderer() {
    gluDeleteQuadric(m_puckQuadric);
    gluDeleteQuadric(m_flipperQuadric);
    gluDeleteQuadric(m_standQuadric);
}

void Renderer::SetUp() {
    // A square projection: at the default size the main view is 800 by 800 and
    // undistorted; any other shape stretches the picture.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 1.0, 100.0);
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
    m_sceneryCopy.SetUp();
}

void Renderer::LoadTextures() {
    m_corridorTexture.Load("corridor.bmp");
    m_artTexture.Load("chineseart.bmp");
    m_boardTexture.Load("hockeyboard.bmp");
    m_puckTexture.Load("puck.bmp");
}

void Renderer::Draw(const Game& game, float fps, GLWindow& window) {
    m_window = &window;
    const int width = window.Width();
    const int height = window.Height();
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, game.m_blendTextures ? GL_BLEND : GL_MODULATE);
    glPolygonMode(GL_FRONT_AND_BACK, game.m_wireframe ? GL_LINE : GL_FILL);
    m_wireframe = game.m_wireframe;

    // The copy holds the whole window, the panel's still lines included, so that
    // bringing it back replaces the clear too: on the software renderer a clear of
    // the window costs about as much as the copy.
    const SceneryKey key = SceneryKeyOf(game, width, height);
    const bool steady = m_lastKey && key == *m_lastKey;
    m_lastKey = key;
    if (!(steady && m_sceneryHeld && m_sceneryCopy.Restore(width, height))) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EnterMainView(width, height);
        glPushMatrix();
        DrawScenery(game);
        glPopMatrix();
        EnterPanel(width, height);
        DrawStillLines(game);
        // Each light's marker is lit by the lights placed before it in this frame and
        // by the rest where the previous frame placed them, so the scenery settles
        // only in the second frame of a view: that one is saved.
        m_sceneryHeld = steady && m_sceneryCopy.Save(width, height);
    }

    EnterMainView(width, height);
    glPushMatrix();
    EnterTableFrame(game);
    DrawPieces(game);
    glPopMatrix();
    EnterPanel(width, height);
    DrawMovingLines(game, fps);
    m_window = nullptr;
}

void Renderer::EnterMainView(int width, int height) {
    glViewport(0, 0, width - PanelWidth, height);
}

void Renderer::EnterPanel(int width, int height) {
    // The panel viewport is as large as the main view so its text has the main
    // view's scale; only its leftmost 200 pixels lie inside the window.
    glViewport(width - PanelWidth, 0, width - PanelWidth, height);
}

bool Renderer::SceneryKey::operator==(const SceneryKey& o) const {
    return viewY == o.viewY && viewZ == o.viewZ && yaw == o.yaw && pitch == o.pitch &&
           lightsOn[0] == o.lightsOn[0] && lightsOn[1] == o.lightsOn[1] && lightsOn[2] == o.lightsOn[2] &&
           lightsOn[3] == o.lightsOn[3] && wireframe == o.wireframe && blendTextures == o.blendTextures &&
           gameStarted == o.gameStarted && introShown == o.introShown && introY == o.introY &&
           introZ == o.introZ && followed == o.followed && followX == o.followX && followZ == o.followZ &&
           width == o.width && height == o.height && std::strcmp(stillLines, o.stillLines) == 0;
}

Renderer::SceneryKey Renderer::SceneryKeyOf(const Game& game, int width, int height) {
    const TickView& view = game.View();
    SceneryKey key;
    key.viewY = game.m_viewY;
    key.viewZ = game.m_viewZ;
    key.yaw = game.m_yaw;
    key.pitch = game.m_pitch;
    for (int i = 0; i < LightCount; ++i)
        key.lightsOn[i] = game.m_lightOn[i];
    key.wireframe = game.m_wireframe;
    key.blendTextures = game.m_blendTextures;
    key.gameStarted = game.m_gameStarted;
    // A translation that is not made leaves its values out of the picture.
    key.introShown = view.introShown;
    key.introY = view.introShown ? view.introY : 0.0f;
    key.introZ = view.introShown ? view.introZ : 0.0f;
    key.followed = view.followed;
    key.followX = view.followed ? view.followX : 0.0f;
    key.followZ = view.followed ? view.followZ : 0.0f;
    key.width = width;
    key.height = height;
    FormatStillLines(game, key.stillLines);
    return key;
}

void Renderer::DrawScenery(const Game& game) {
    const TickView& view = game.View();
    EnterIntroFrame(view);
    DrawStartPrompt(game);
    PlaceCamera(game);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    PlaceLights(game);
    DrawRoom(game);
    SetGoldMaterial();
    // From here on everything turns with the table; the room and the lights placed
    // above do not.
    TurnTable(game);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawLabels();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    EnterFollowFrame(view);
    glBindTexture(GL_TEXTURE_2D, m_artTexture.Name());
    DrawStand();
    glBindTexture(GL_TEXTURE_2D, m_boardTexture.Name());
    DrawBoard(game.m_scene);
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
    glRotatef(game.m_yaw, 0.0f, 1.0f, 0.0f);
}

void Renderer::EnterFollowFrame(const TickView& view) {
    if (view.followed) {
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(view.followX, 0.0f, view.followZ);
    }
}

void Renderer::DrawPieces(const Game& game) {
    // Set afresh, as the scenery left them: the still lines turned lighting and
    // texturing off, and a restored frame drew nothing before.
    SetGoldMaterial();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, m_puckTexture.Name());
    // Before play starts, and for a parked puck, the tick saw no puck.
    for (std::uint32_t i = 0; i < MaxPucks; ++i) {
        const TickView::PuckPose& pose = game.View().pucks[i];
        if (pose.shown)
            DrawPuck(game.m_pucks[i], pose);
    }
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.25f, 0.0f, 0.0f);
    for (const Flipper& flipper : game.m_flippers)
        DrawFlipper(flipper);
    SetDefaultMaterial();
    glDisable(GL_LIGHTING);
}

void Renderer::DrawStartPrompt(const Game& game) {
    if (game.m_gameStarted)
        return;
    Text(1.0f, 1.0f, 0.0f, -2.0f, 5.0f, -1.5f, "START PLAY");
    Text(1.0f, 1.0f, 0.0f, -3.0f, 4.0f, -1.5f, "Hit B Key On Your KeyBoard");
}

void Renderer::PlaceCamera(const Game& game) {
    glTranslatef(0.0f, game.m_viewY, 0.0f);
    glTranslatef(0.0f, 0.0f, game.m_viewZ);
    glRotatef(game.m_pitch, 1.0f, 0.0f, 0.0f);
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
    const Placement placements[] = {{&m_light1, game.m_lightOn[0], GL_LIGHT0, -19.0f, 19.0f},
                                    {&m_light2, game.m_lightOn[1], GL_LIGHT1, 19.0f, 19.0f},
                                    {&m_light3, game.m_lightOn[2], GL_LIGHT2, 19.0f, -19.0f},
                                    {&m_light4, game.m_lightOn[3], GL_LIGHT3, -19.0f, -19.0f}};
    for (const Placement& p : placements) {
        if (p.on)
            p.light->EnablePoint(p.id, p.x, 9.0f, p.z, 1.0f);
        else
            p.light->Disable();
    }
    m_spotLight.EnableSpot(GL_LIGHT4, 0.0f, 19.0f, 0.0f, 0.0f);
}

void Renderer::DrawRoom(const Game& game) {
    // The room keeps the material the previous frame left (the defaults).
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_corridorTexture.Name());
    DrawRoomQuads(game.m_scene);
}

void Renderer::SetGoldMaterial() {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_material.GoldAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_material.GoldDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_material.GoldSpecular());
    m_material.SetShininess(51.2f);
}

void Renderer::DrawLabels() {
    // The first label stands about 170 units out, beyond the far plane of the
    // starting view, so it does not show.
    Text(1.0f, 1.0f, 1.0f, -100.0f, -100.0f, -100.0f, "color correction");
    Text(1.0f, 1.0f, 1.0f, 5.0f, -1.0f, 5.0f, "Left Mouse Button");
    Text(1.0f, 1.0f, 1.0f, 5.0f, -1.0f, -5.0f, "Right Mouse Button");
    Text(1.0f, 1.0f, 1.0f, -5.0f, -1.3f, 5.3f, "Computer Controlled");
}

int Renderer::Bands(int lines) const {
    // One stack makes the same straight cylinder as many, and one loop the same flat
    // disk: only the lighting, worked out at the vertices, is sampled more coarsely
    // across these small pieces. In wireframe the lines are the picture.
    return m_wireframe ? lines : 1;
}

void Renderer::DrawPuck(const Puck& puck, const TickView::PuckPose& pose) {
    const double radius = puck.Radius();
    const double height = puck.Height();
    glPushMatrix();
    glTranslatef(pose.x, puck.m_y, pose.z);
    glRotatef(pose.spinAngle, 0.0f, 1.0f, 0.0f);

    // Turned so the cylinder's axis points down: the side hangs from y to y - height.
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluQuadricTexture(m_puckQuadric, GL_TRUE);
    gluCylinder(m_puckQuadric, radius, radius, height, 30, Bands(30));
    glPopMatrix();

    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluPartialDisk(m_puckQuadric, 0.0, radius, 30, Bands(30), 0.0, 360.0);
    glPopMatrix();

    glPopMatrix();
}

void Renderer::DrawFlipper(const Flipper& flipper) {
    glPushMatrix();
    glTranslatef(flipper.X(), flipper.Y(), flipper.Z());
    glRotatef(flipper.Angle(), 0.0f, 1.0f, 0.0f);
    glRotatef(flipper.Yaw(), 0.0f, 1.0f, 0.0f);

    // The round ends are turned so their axes point down and span y = 0 to -1.
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(m_flipperQuadric, 0.5, 0.5, 1.0, 20, Bands(20));
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -2.75f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(m_flipperQuadric, 0.25, 0.25, 1.0, 20, Bands(20));
    glPopMatrix();

    // Half discs over the ends: the pivot's faces up on the +z side, the tip's lies
    // beyond the tip facing down.
    glPushMatrix();
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluPartialDisk(m_flipperQuadric, 0.0, 0.5, 20, Bands(20), 90.0, 180.0);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -2.75f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluPartialDisk(m_flipperQuadric, 0.0, 0.25, 20, Bands(20), 90.0, 180.0);
    glPopMatrix();

    // The bar: left side, right side (the left side's normals turned round), top. It has
    // no bottom and no end faces; the round ends cover them.
    const Vector3* n = flipper.Normals();
    const Vector3* c = flipper.Corners();
    glBegin(GL_QUADS);
    SendVertex(n[0], c[0]);
    SendVertex(n[1], c[1]);
    SendVertex(n[2], c[2]);
    SendVertex(n[3], c[3]);
    SendVertex(n[0] * -1.0, c[4]);
    SendVertex(n[3] * -1.0, c[5]);
    SendVertex(n[2] * -1.0, c[6]);
    SendVertex(n[1] * -1.0, c[7]);
    SendVertex(n[4], c[0]);
    SendVertex(n[5], c[4]);
    SendVertex(n[6], c[7]);
    SendVertex(n[7], c[1]);
    glEnd();

    glPopMatrix();
}

void Renderer::SetDefaultMaterial() {
    m_material.SetShininess(0.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_material.DefaultAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_material.DefaultDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_material.DefaultSpecular());
}

void Renderer::FormatStillLines(const Game& game, char (&text)[StillLinesSize]) {
    // The values the still lines print, as they print them.
    const float* force = game.m_flipperForce;
    const Player* players = game.m_players;
    const bool* won = game.View().wonShown;
    std::snprintf(text, sizeof text, "%f %f %f %f|%s %u %d|%s %u %d", force[0], force[1], force[2], force[3],
                  players[0].Name(), players[0].Score(), won[0], players[1].Name(), players[1].Score(),
                  won[1]);
}

void Renderer::DrawStillLines(const Game& game) {
    // Drawn after the scenery as always, whose labels can reach into the panel;
    // the lines are text, unlit and untextured.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(0.0f, -1.0f, -20.0f);
    const float* force = game.m_flipperForce;
    Text(1.0f, 1.0f, 0.0f, -12.0f, 9.0f, -1.5f, "Flipper1 Force: %fN", force[0]);
    Text(0.0f, 1.0f, 0.0f, -12.0f, 8.0f, -1.5f, "Flipper2 Force: %fN", force[1]);
    Text(1.0f, 0.0f, 1.0f, -12.0f, 7.0f, -1.5f, "Flipper3 Force: %fN", force[2]);
    Text(1.0f, 1.0f, 0.0f, -12.0f, 6.0f, -1.5f, "Flipper4 Force: %fN", force[3]);
    // The winner lines as they stood before the tick refreshed the flags.
    const Player* players = game.m_players;
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawSide("Left", players[0].Name(), players[0].Score(), game.View().wonShown[0], -1.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawSide("Right", players[1].Name(), players[1].Score(), game.View().wonShown[1], -4.0f);
    glPopMatrix();
}

void Renderer::DrawSide(const char* label, const char* name, unsigned score, bool won, float topRow) {
    glRasterPos3f(LineX, topRow, LineZ);
    m_window->Printf("%s User: %s", label, name);
    glRasterPos3f(LineX, topRow - 1.0f, LineZ);
    m_window->Printf("Score: %u", score);
    if (won) {
        glRasterPos3f(LineX, topRow - 2.0f, LineZ);
        m_window->Printf("%s Wins. Reset! (R)", name);
    }
}

void Renderer::DrawMovingLines(const Game& game, float fps) {
    const Puck& first = game.m_pucks[0];
    // The panel shows the step and the speed with the opposite sign to the stored
    // one: a puck sliding backwards along its direction reads positive.
    const float minusOne = -1.0f;
    glPushMatrix();
    glTranslatef(0.0f, -1.0f, -20.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    glRasterPos3f(LineX, 4.0f, LineZ);
    m_window->Printf("dS = %f", first.Step() * minusOne);
    glRasterPos3f(LineX, 3.0f, LineZ);
    m_window->Printf("Velocity %f", first.LastSpeed() * minusOne);
    glRasterPos3f(LineX, 2.0f, LineZ);
    m_window->Printf("FPS : %f", fps);
    glPopMatrix();
}

void Renderer::DrawRoomQuads(const SceneGeometry& scene) {
    const float* vertices = scene.RoomVertices();
    const float* normals = scene.RoomNormals();
    const float* texCoords = scene.RoomTexCoords();
    glBegin(GL_QUADS);
    std::uint32_t corner = 0;
    for (std::uint32_t j = 0; j < scene.RoomVertexCount(); ++j) {
        if (corner > 3) {
            corner = 0;
        }
        glNormal3fv(&normals[std::size_t{j} * 3]);
        glTexCoord2fv(&texCoords[corner * 2]);
        glVertex4fv(&vertices[std::size_t{j} * 4]);
        ++corner;
    }
    glEnd();
}

void Renderer::DrawStand() {
    // Lower cone: from radius 0.1 at y = -5 down to radius 5 at y = -10.
    glPushMatrix();
    glTranslatef(0.0f, -5.0f, 0.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    gluQuadricTexture(m_standQuadric, GL_TRUE);
    gluQuadricNormals(m_standQuadric, GLU_SMOOTH);
    gluCylinder(m_standQuadric, 0.1, 5.0, 5.0, 20, 20);
    glPopMatrix();
    // Upper cone: from radius 0.1 at y = -5 up to radius 5 at y = -2.51, just under the board.
    glPushMatrix();
    glTranslatef(0.0f, -5.0f, 0.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    gluQuadricTexture(m_standQuadric, GL_TRUE);
    gluQuadricNormals(m_standQuadric, GLU_SMOOTH);
    gluCylinder(m_standQuadric, 0.1, 5.0, 2.49, 20, 20);
    glPopMatrix();
}

void Renderer::DrawBoard(const SceneGeometry& scene) {
    const float* vertices = scene.BoardVertices();
    const float* normals = scene.BoardNormals();
    const float* texCoords = scene.BoardTexCoords();
    glBegin(GL_QUAD_STRIP);
    for (std::uint32_t i = 0; i < scene.BoardVertexCount(); ++i) {
        glNormal3fv(&normals[std::size_t{i} * 3]);
        glTexCoord2fv(&texCoords[std::size_t{i} * 2]);
        glVertex4fv(&vertices[std::size_t{i} * 4]);
    }
    glEnd();
}

void Renderer::Text(float r, float g, float b, float x, float y, float z, const char* format, ...) {
    // The colour goes first: the raster position latches it.
    glColor3f(r, g, b);
    glRasterPos3f(x, y, z);
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_window->Printf("%s", line);
}
