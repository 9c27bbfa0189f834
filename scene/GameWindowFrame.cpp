// The frame: one pass advances the game by one fixed step and draws the picture.
// Nothing here is scaled by the measured frame time.

#include <cstdarg>
#include <cstdio>

#include <GL/gl.h>

#include "FlipperMass.h"
#include "GameWindow.h"

namespace {
/// Width of the text panel at the window's right edge, pixels.
constexpr int PanelWidth = 200;
} // namespace

void GameWindow::OnDisplay() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m_blendTextures ? GL_BLEND : GL_MODULATE);
    glPolygonMode(GL_FRONT_AND_BACK, m_wireframe ? GL_LINE : GL_FILL);
    ComputeForces();
    glViewport(0, 0, Width() - PanelWidth, Height());
    DriveFlippers();

    glPushMatrix();
    ApplyIntroGlide();
    DrawStartPrompt();
    PlaceCamera();
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    PlaceLights();
    DrawRoom();
    SetGoldMaterial();
    // From here to the default material everything turns with the table; the room
    // and the lights placed above do not.
    glRotatef(m_yaw, 0.0f, 1.0f, 0.0f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawLabels();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    FollowPuck();
    DrawTableAndPlay();
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.25f, 0.0f, 0.0f);
    DrawFlippers();
    SetDefaultMaterial();
    glDisable(GL_LIGHTING);
    glPopMatrix();

    // The panel viewport is as large as the main view so its text has the main
    // view's scale; only its leftmost 200 pixels lie inside the window.
    glViewport(Width() - PanelWidth, 0, Width() - PanelWidth, Height());
    glPushMatrix();
    glTranslatef(0.0f, -1.0f, -20.0f);
    DrawForceLines();
    DrawStatusPanel();
    glPopMatrix();

    SwapBuffers();
    m_fps = static_cast<float>(1.0 / GetElapsedTime());
}

void GameWindow::ComputeForces() {
    Flipper* flippers[4] = {&m_flipper1, &m_flipper2, &m_flipper3, &m_flipper4};
    for (int k = 0; k < 4; ++k)
        m_flipperForce[k] = flippers[k]->Force() * FlipperMass();
}

void GameWindow::ApplyIntroGlide() {
    if (!m_followPuck)
        glTranslatef(0.0f, m_introY, m_introZ);
    // The glide goes on in follow mode too; the new values show next frame.
    if (m_introY < -1.0f)
        m_introY += 0.1f;
    if (m_introZ < -20.0f)
        m_introZ += 0.1f;
}

void GameWindow::DrawStartPrompt() {
    if (m_gameStarted)
        return;
    Text(1.0f, 1.0f, 0.0f, -2.0f, 5.0f, -1.5f, "START PLAY");
    Text(1.0f, 1.0f, 0.0f, -3.0f, 4.0f, -1.5f, "Hit B Key On Your KeyBoard");
}

void GameWindow::PlaceCamera() {
    glTranslatef(0.0f, m_viewY, 0.0f);
    glTranslatef(0.0f, 0.0f, m_viewZ);
    glRotatef(m_pitch, 1.0f, 0.0f, 0.0f);
}

void GameWindow::PlaceLights() {
    // Placed after the camera and before the table's turn, so the lights stay
    // fixed to the room while the table turns.
    struct Placement {
        Light* light;
        bool on;
        GLenum id;
        float x, z;
    };
    const Placement placements[] = {{&m_light1, m_light1On, GL_LIGHT0, -19.0f, 19.0f},
                                    {&m_light2, m_light2On, GL_LIGHT1, 19.0f, 19.0f},
                                    {&m_light3, m_light3On, GL_LIGHT2, 19.0f, -19.0f},
                                    {&m_light4, m_light4On, GL_LIGHT3, -19.0f, -19.0f}};
    for (const Placement& p : placements) {
        if (p.on)
            p.light->EnablePoint(p.id, p.x, 9.0f, p.z, 1.0f);
        else
            p.light->Disable();
    }
    m_spotLight.EnableSpot(GL_LIGHT4, 0.0f, 19.0f, 0.0f, 0.0f);
}

void GameWindow::DrawRoom() {
    // The room keeps the material the previous frame left (the defaults).
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_corridorTexture.Name());
    m_scene.DrawRoom();
}

void GameWindow::SetGoldMaterial() {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_material.GoldAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_material.GoldDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_material.GoldSpecular());
    m_material.SetShininess(51.2f);
}

void GameWindow::DrawLabels() {
    // The first label stands about 170 units out, beyond the far plane of the
    // starting view, so it does not show.
    Text(1.0f, 1.0f, 1.0f, -100.0f, -100.0f, -100.0f, "color correction");
    Text(1.0f, 1.0f, 1.0f, 5.0f, -1.0f, 5.0f, "Left Mouse Button");
    Text(1.0f, 1.0f, 1.0f, 5.0f, -1.0f, -5.0f, "Right Mouse Button");
    Text(1.0f, 1.0f, 1.0f, -5.0f, -1.3f, 5.3f, "Computer Controlled");
}

void GameWindow::FollowPuck() {
    if (!m_followPuck)
        return;
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    Puck& first = m_pucks[0];
    if (first.m_parked)
        m_followPuck = false;
    // The translation is made in the frame in which following ends too.
    glTranslatef(2.0f * first.Radius() - first.m_x, 0.0f, -first.m_z);
}

void GameWindow::DrawTableAndPlay() {
    glBindTexture(GL_TEXTURE_2D, m_artTexture.Name());
    m_scene.DrawStand();
    glBindTexture(GL_TEXTURE_2D, m_boardTexture.Name());
    m_scene.DrawBoard();
    glBindTexture(GL_TEXTURE_2D, m_puckTexture.Name());
    if (m_gameStarted)
        PlayOneFrame();
}

void GameWindow::PlayOneFrame() {
    // Each puck's board contacts are resolved before its flipper contacts, on the
    // position its own update has just advanced; pucks meet each other last.
    for (std::uint32_t i = 0; i < m_puckCount; ++i) {
        m_pucks[i].Update();
        m_collisionWorld.CollideWithBoard(m_scene, m_pucks[i], m_players);
        m_collisionWorld.CollideWithFlippers(m_flipper1, m_flipper2, m_flipper3, m_flipper4, m_pucks[i]);
    }
    m_collisionWorld.CollidePucks(m_pucks, m_puckCount);
    RunComputerOpponent();
}

void GameWindow::DrawFlippers() {
    // Flippers 2 and 4 are drawn with their angle negated so every stroke swings its
    // tip toward the middle of the board; the collision tests above have already
    // seen the angle the stroke drive gave.
    m_flipper1.SetPosition(4.5f, -1.5f, 4.5f);
    m_flipper1.Draw();
    m_flipper2.SetPosition(-4.5f, -1.5f, 4.5f);
    m_flipper2.SetAngle(-m_flipper2.Angle());
    m_flipper2.Draw();
    m_flipper3.SetPosition(-4.5f, -1.5f, -4.5f);
    m_flipper3.SetYaw(-180.0f);
    m_flipper3.Draw();
    m_flipper4.SetPosition(4.5f, -1.5f, -4.5f);
    m_flipper4.SetAngle(-m_flipper4.Angle());
    m_flipper4.SetYaw(-180.0f);
    m_flipper4.Draw();
}

void GameWindow::SetDefaultMaterial() {
    m_material.SetShininess(0.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_material.DefaultAmbient());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_material.DefaultDiffuse());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_material.DefaultSpecular());
}

void GameWindow::DrawForceLines() {
    Text(1.0f, 1.0f, 0.0f, -12.0f, 9.0f, -1.5f, "Flipper1 Force: %fN", m_flipperForce[0]);
    Text(0.0f, 1.0f, 0.0f, -12.0f, 8.0f, -1.5f, "Flipper2 Force: %fN", m_flipperForce[1]);
    Text(1.0f, 0.0f, 1.0f, -12.0f, 7.0f, -1.5f, "Flipper3 Force: %fN", m_flipperForce[2]);
    Text(1.0f, 1.0f, 0.0f, -12.0f, 6.0f, -1.5f, "Flipper4 Force: %fN", m_flipperForce[3]);
}

void GameWindow::Text(float r, float g, float b, float x, float y, float z, const char* format, ...) {
    // The colour goes first: the raster position latches it.
    glColor3f(r, g, b);
    glRasterPos3f(x, y, z);
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Printf("%s", line);
}
