// The panel's status lines below the four force lines: the first puck's step and
// velocity, the frame rate, both sides with their scores and winner lines.

#include <GL/gl.h>

#include "GameWindow.h"
#include "Player.h"

namespace {
/// Raster x and z of every panel line; rows step by 1 in y, top to bottom.
constexpr float LineX = -12.0f;
constexpr float LineZ = -1.5f;
} // namespace

void GameWindow::DrawSide(const char* label, const Player& side, float topRow) {
    glRasterPos3f(LineX, topRow, LineZ);
    Printf("%s User: %s", label, side.Name());
    glRasterPos3f(LineX, topRow - 1.0f, LineZ);
    Printf("Score: %u", side.Score());
    if (side.HasWon()) {
        glRasterPos3f(LineX, topRow - 2.0f, LineZ);
        Printf("%s Wins. Reset! (R)", side.Name());
    }
}

void GameWindow::DrawStatusPanel() {
    const Puck& first = m_pucks[0];
    // The panel shows the step and the speed with the opposite sign to the stored
    // one: a puck sliding backwards along its direction reads positive.
    const float minusOne = -1.0f;

    glColor3f(1.0f, 1.0f, 0.0f);
    glRasterPos3f(LineX, 4.0f, LineZ);
    Printf("dS = %f", first.Step() * minusOne);
    glRasterPos3f(LineX, 3.0f, LineZ);
    Printf("Velocity %f", first.LastSpeed() * minusOne);
    glRasterPos3f(LineX, 2.0f, LineZ);
    Printf("FPS : %f", m_fps);

    DrawSide("Left", m_players[0], -1.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawSide("Right", m_players[1], -4.0f);

    // Refreshed after drawing, so a win shows from the frame after the point that
    // made it.
    for (int i = 0; i < 2; ++i)
        m_players[i].SetWon(m_players[i].Score() >= Player::WinningScore);
}
