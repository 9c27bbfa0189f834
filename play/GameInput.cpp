// Keyboard and mouse. The input rules run between ticks and only change the game's
// fields or call operations of the flippers, pucks and players; their effects show
// in the next tick. Which input does what, and when, is the table of controls; the
// window change, quitting and the sound are the shell's to carry out.

#include <cstdint>

#include "Controls.h"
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

ShellRequest Game::OnInput(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Key:
        return OnKeyboard(event.a, event.b != 0);
    case InputEvent::Kind::Button:
        return OnMouseButton(event.a, event.b != 0);
    case InputEvent::Kind::Move:
        OnMouseMove(event.a, event.b);
        break;
    case InputEvent::Kind::Focus:
        OnFocus(event.a != 0);
        break;
    case InputEvent::Kind::Menu:
        return OnMenu(static_cast<MenuCommand>(event.a), event.b);
    case InputEvent::Kind::Pad:
        return OnPad(event.a, event.b, event.c != 0);
    }
    return ShellRequest{};
}

void Game::OnFocus(bool focused) {
    if (focused) {
        m_hadFocus = true;
        return;
    }
    if (!m_pauseOnFocusLoss || !m_hadFocus)
        return;
    // Over the help, the pause waits under it, for when the help hides.
    bool& paused = m_helpShown ? m_pausedBeforeHelp : m_paused;
    if (!paused)
        m_focusPaused = true;
    paused = true;
}

bool Game::ControlActs(const Control& control) const {
    if (m_helpShown && !control.overHelp)
        return false;
    return !m_paused || control.whilePaused;
}

ShellRequest Game::OnKeyboard(int key, bool down) {
    const ControlHit hit = FindKeyControl(key);
    if (hit && hit.input->action == GameAction::SecondPlayerFire) {
        bool& held = m_secondPlayerKeyHeld[hit.input->target == 1 ? 0 : 1];
        const bool wasHeld = held;
        held = down;
        if (down && wasHeld)
            return ShellRequest{}; // the key's own repeat
    }
    if (!down)
        return ShellRequest{};
    m_anyKeyPressed = true;
    return Press(hit);
}

ShellRequest Game::Press(const ControlHit& hit) {
    if (!hit || !ControlActs(*hit.control))
        return ShellRequest{};
    // Whether the row acts is decided before the game's part changes the pause.
    const ShellRequest request{hit.control->shell, hit.input->target};
    const ShellRequest own = CarryOut(*hit.input);
    return own.action != ShellAction::Nothing ? own : request;
}

ShellRequest Game::OnMouseButton(int button, bool down) {
    const ControlHit hit = FindButtonControl(button);
    if (!hit)
        return ShellRequest{};
    // A release does not stop a stroke: once fired, a flipper runs its stroke. While
    // paused the held-button flags still follow the mouse, so no drag is stuck or
    // lost when play goes on, but nothing fires.
    if (hit.input->action == GameAction::FireAndTurn)
        m_leftButtonDown = down;
    else if (hit.input->action == GameAction::FireAndTilt)
        m_rightButtonDown = down;
    if (!down || !ControlActs(*hit.control))
        return ShellRequest{};
    CarryOut(*hit.input);
    return ShellRequest{hit.control->shell, hit.input->target};
}

ShellRequest Game::CarryOut(const ControlInput& input) {
    const int target = input.target;
    switch (input.action) {
    case GameAction::None:
        break;
    case GameAction::Quit:
        // Over the help, Escape is where players look to close it.
        if (m_helpShown)
            HideHelp();
        else
            m_quitRequested = true;
        break;
    case GameAction::ToggleHelp:
        if (m_helpShown) {
            HideHelp();
        } else {
            m_pausedBeforeHelp = m_paused;
            m_helpShown = true;
        }
        break;
    case GameAction::TogglePause:
        m_paused = !m_paused;
        m_focusPaused = false;
        break;
    case GameAction::ToggleLight:
        m_lightOn[target] = !m_lightOn[target];
        break;
    case GameAction::Fire:
    case GameAction::FireAndTurn:
    case GameAction::FireAndTilt:
        // The held flags are the buttons' own: key 3 fires flipper 1 but starts no drag.
        m_flippers[target].SetFiring(true);
        break;
    case GameAction::StrengthUp:
        m_flippers[target].StrengthUp();
        break;
    case GameAction::StrengthDown:
        m_flippers[target].StrengthDown();
        break;
    case GameAction::ViewNearer:
        m_viewZ += ViewStep;
        break;
    case GameAction::ViewFarther:
        m_viewZ -= ViewStep;
        break;
    case GameAction::ViewUp:
        m_viewY += ViewStep;
        break;
    case GameAction::ViewDown:
        m_viewY -= ViewStep;
        break;
    case GameAction::ResetView:
        // Only the view: the intro's glide and follow mode are left as they are.
        PlaceViewAtStart();
        break;
    case GameAction::StartPlay:
        StartPlay();
        break;
    case GameAction::ToggleBlend:
        m_blendTextures = !m_blendTextures;
        break;
    case GameAction::ToggleFullscreen:
        // The flag follows the requests made, not the window's actual state.
        m_fullscreen = !m_fullscreen;
        break;
    case GameAction::ToggleFollow:
        m_followPuck = !m_followPuck;
        break;
    case GameAction::ToggleWireframe:
        m_wireframe = !m_wireframe;
        break;
    case GameAction::AddPuck:
        AddPuck();
        break;
    case GameAction::RemovePuck:
        RemovePuck();
        break;
    case GameAction::MenuEnterOrServe:
        if (MenuShown())
            return OnMenu(MenuCommand::Enter);
        [[fallthrough]];
    case GameAction::ResetPucksAndWinners:
        if (m_rules == RuleSet::Match) {
            ServeAtOnce();
        } else {
            // Open rules chosen in the menu after a match was won: a new one starts.
            if (m_matchWinner >= 0)
                StartNewMatch();
            ResetPucksAndWinners();
        }
        break;
    case GameAction::ResetScores:
        if (m_rules == RuleSet::Match || m_matchWinner >= 0)
            StartNewMatch();
        else
            ResetScores();
        break;
    case GameAction::ToggleTwoPlayers:
        SwitchPlayers();
        break;
    case GameAction::SecondPlayerFire:
        if (m_twoPlayers)
            m_flippers[target].SetFiring(true);
        break;
    case GameAction::StepComputerLevel:
        StepLevel(1);
        break;
    case GameAction::Menu:
        return OnMenu(static_cast<MenuCommand>(target));
    }
    return ShellRequest{};
}

void Game::StartPlay() {
    if (m_rules == RuleSet::Match) {
        StartPlayOrNewMatch();
        return;
    }
    // Open rules chosen in the menu after a match was won: a new one starts, as P starts one.
    if (m_matchWinner >= 0) {
        StartNewMatch();
        ResetPucksAndWinners();
    }
    m_gameStarted = true;
}

void Game::SwitchPlayers() {
    m_twoPlayers = !m_twoPlayers;
    NamePlayers();
}

void Game::StepLevel(int step) {
    const int level = static_cast<int>(m_computerLevel) + step;
    m_computerLevel = static_cast<ComputerLevel>((level + ComputerLevelCount) % ComputerLevelCount);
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

void Game::HideHelp() {
    m_helpShown = false;
    m_paused = m_pausedBeforeHelp;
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
