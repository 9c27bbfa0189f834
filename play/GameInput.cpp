// Keyboard and mouse. The input rules run between ticks and only change the game's
// fields or call operations of the flippers, pucks and players; their effects show
// in the next tick. Full screen and quitting are the shell's to carry out.

#include <cctype>
#include <cstdint>

#include "Game.h"
#include "Player.h"

namespace {
/// View translation per key press, world units.
constexpr float ViewStep = 0.5f;
/// Table turn per pixel of a left-button drag, degrees.
constexpr double YawPerPixel = 0.5;
/// Scene tilt per pixel of a right-button drag, degrees.
constexpr float PitchPerPixel = 0.05f;
} // namespace

void Game::OnInput(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Key:
        OnKeyboard(event.a, event.b != 0);
        break;
    case InputEvent::Kind::Button:
        OnMouseButton(event.a, event.b != 0);
        break;
    case InputEvent::Kind::Move:
        OnMouseMove(event.a, event.b);
        break;
    }
}

bool Game::PauseOrHelpKey(int key) {
    const bool letterH = key == 'H' || key == 'h';
    if (key == KeyF1 || letterH) {
        if (m_helpShown) {
            m_helpShown = false;
            m_paused = m_pausedBeforeHelp;
        } else {
            m_pausedBeforeHelp = m_paused;
            m_helpShown = true;
        }
        return true;
    }
    // While the help shows, no other key of the game acts (Escape is taken before).
    if (m_helpShown)
        return true;
    if (key == ' ') {
        m_paused = !m_paused;
        return true;
    }
    return false;
}

void Game::OnKeyboard(int key, bool down) {
    if (!down)
        return;
    m_anyKeyPressed = true;
    if (key == 27) {
        m_quitRequested = true;
        return;
    }
    if (PauseOrHelpKey(key))
        return;
    // tolower is only defined for unsigned char values (and EOF); a demo can hold
    // any integer, and no key of the table lies outside 0..255.
    if (key < 0 || key > 255)
        return;
    // While paused only full screen still acts.
    if (m_paused && std::tolower(key) != 'f')
        return;
    switch (std::tolower(key)) {
    case '1':
        m_lightOn[0] = !m_lightOn[0];
        break;
    case '2':
        m_lightOn[1] = !m_lightOn[1];
        break;
    case '9':
        m_lightOn[2] = !m_lightOn[2];
        break;
    case '0':
        m_lightOn[3] = !m_lightOn[3];
        break;
    case '3':
        m_flippers[0].SetFiring(true);
        break;
    case '4':
        m_flippers[3].SetFiring(true);
        break;
    case '5':
        m_flippers[0].StrengthUp();
        break;
    case '6':
        m_flippers[1].StrengthUp();
        break;
    case '7':
        m_flippers[2].StrengthUp();
        break;
    case '8':
        m_flippers[3].StrengthUp();
        break;
    case 't':
        m_flippers[0].StrengthDown();
        break;
    case 'y':
        m_flippers[1].StrengthDown();
        break;
    case 'u':
        m_flippers[2].StrengthDown();
        break;
    case 'i':
        m_flippers[3].StrengthDown();
        break;
    case 'a':
        m_viewZ += ViewStep;
        break;
    case 's':
        m_viewZ -= ViewStep;
        break;
    case 'z':
        m_viewY += ViewStep;
        break;
    case 'x':
        m_viewY -= ViewStep;
        break;
    case 'b':
        m_gameStarted = true;
        break;
    case 'c':
        m_blendTextures = !m_blendTextures;
        break;
    case 'f':
        // The flag follows the requests made, not the window's actual state.
        m_fullscreen = !m_fullscreen;
        break;
    case 'v':
        m_followPuck = !m_followPuck;
        break;
    case 'n':
        m_wireframe = !m_wireframe;
        break;
    case 'l':
        AddPuck();
        break;
    case 'm':
        RemovePuck();
        break;
    case 'p':
        ResetPucksAndWinners();
        break;
    case 'r':
        ResetScores();
        break;
    default:
        break;
    }
}

void Game::OnMouseButton(int button, bool down) {
    // A release does not stop a stroke: once fired, a flipper runs its stroke. While
    // paused the held-button flags still follow the mouse, so no drag is stuck or
    // lost when play goes on, but nothing fires.
    if (button == 0) {
        m_leftButtonDown = down;
        if (down && !Paused())
            m_flippers[0].SetFiring(true);
    } else if (button == 2) {
        m_rightButtonDown = down;
        if (down && !Paused())
            m_flippers[3].SetFiring(true);
    }
}

void Game::OnMouseMove(int x, int y) {
    // y grows upward, so dragging the pointer up lowers the pitch.
    // The yaw sum is taken in double and stored as float; the pitch is all float.
    // While paused the pointer is still followed, so the view does not jump when
    // play goes on, but nothing turns or tilts.
    // The differences are taken in 64 bits: two ints apart by more than an int holds
    // (a demo may move from -2147483648 to 2147483647) would overflow, and every
    // difference an int does hold converts to the same double and float as before.
    if (m_leftButtonDown && !Paused())
        m_yaw = static_cast<float>(m_yaw + static_cast<double>(std::int64_t{x} - m_lastMouseX) * YawPerPixel);
    if (m_rightButtonDown && !Paused())
        m_pitch += static_cast<float>(std::int64_t{m_lastMouseY} - y) * PitchPerPixel;
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void Game::ResetPuck(Puck& puck) {
    puck.ReturnToStart();
    puck.SetSpeed(0.0f);
    puck.ResetDirection();
}

void Game::AddPuck() {
    // The puck that comes into play is not reset: it goes on from wherever it was
    // left, parked or not. Only the wrap past four places every puck anew.
    ++m_puckCount;
    if (m_puckCount <= MaxPucks)
        return;
    for (std::uint32_t i = 0; i < MaxPucks; ++i)
        ResetPuck(m_pucks[i]);
    m_puckCount = 1;
}

void Game::RemovePuck() {
    if (m_puckCount > 0)
        --m_puckCount;
}

void Game::ResetPucksAndWinners() {
    // Only the pucks in play come back; scores stay, so a side still at 5 or more
    // loses its winner line for one tick only.
    for (std::uint32_t i = 0; i < m_puckCount; ++i)
        ResetPuck(m_pucks[i]);
    m_players[0].SetWon(false);
    m_players[1].SetWon(false);
    m_puckCount = 1;
}

void Game::ResetScores() {
    m_players[0].ResetScore();
    m_players[1].ResetScore();
}
