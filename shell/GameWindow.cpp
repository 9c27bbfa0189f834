#include "GameWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "Player.h"

int s_lastMouseX = 0;
int s_lastMouseY = 0;

GameWindow::GameWindow() {
    SetSize(1000, 800);
    SetDepthBits(32);
    SetTitle("Rinkvane");
}

GameWindow::~GameWindow() {
    delete[] m_pucks;
    delete[] m_players;
}

void GameWindow::OnCreate() {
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
    glEnable(GL_BLEND);
    glEnable(GL_COLOR_MATERIAL);
    // The second call replaces the first: the current colour drives the diffuse
    // reflectance, so each object's glColor decides its lit colour.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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

    m_light4On = true;
    m_light3On = true;
    m_light2On = true;
    m_light1On = true;

    m_viewZ = 0.0f;
    m_viewY = 0.0f;
    m_yaw = 0.0f;
    m_pitch = 10.0f;

    m_corridorTexture.Load("corridor.bmp");
    m_artTexture.Load("chineseart.bmp");
    m_boardTexture.Load("hockeyboard.bmp");
    m_puckTexture.Load("puck.bmp");

    // Start grid: three pucks along x = 2.5 from z = -3 in steps of 2.5, the fourth
    // at (0, -3). The loop also stops should a fall below -2.5.
    m_puckCount = 1;
    m_pucks = new Puck[4];
    float a = 2.5f;
    float b = -3.0f;
    for (int i = 0; i < 4 && a >= -2.5f; ++i) {
        m_pucks[i].SetStart(a, b);
        b += 2.5f;
        if (b > 2.0f) {
            b = -3.0f;
            a -= 2.5f;
        }
    }

    for (float& angle : m_strokeAngle)
        angle = 0.0f;
    m_blendTextures = false;
    m_fullscreen = false;
    m_computerArmed = true;

    m_players = new Player[2];
    m_players[0].SetName("COMPUTER");
    m_players[1].SetName("USER");

    m_gameStarted = false;
    m_followPuck = false;
    m_wireframe = false;
    m_fps = 0.0f;
    m_introY = -10.0f;
    m_introZ = -40.0f;
}

void GameWindow::OnResize(int width, int height) {
    glViewport(0, 0, width, height);
}

void GameWindow::OnIdle() {
    Redraw();
}
