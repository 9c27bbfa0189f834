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

namespace {
/// Each end's flippers as its player sees them, the near side's first. In a match
/// between two machines the left end's player sees the table turned half round, so
/// their near side is the far side of the right end's player.
constexpr int EndFlippers[2][2] = {{2, 1}, {0, 3}};
} // namespace

ShellRequest Game::OnInput(const InputEvent& event) {
    return Dispatch(event, InputPart::Whole, 0);
}

ShellRequest Game::OnOwnInput(const InputEvent& event) {
    return Dispatch(event, InputPart::Own, 0);
}

ShellRequest Game::OnMatchInput(int side, const InputEvent& event) {
    return Dispatch(event, InputPart::Match, side);
}

ShellRequest Game::OnKeyboard(int key, bool down) {
    return OnKey(key, down, InputPart::Whole, 0);
}

ShellRequest Game::OnMouseButton(int button, bool down) {
    return OnButton(button, down, InputPart::Whole, 0);
}

bool Game::HasMatchPart(const InputEvent& event) const {
    switch (event.kind) {
    case InputEvent::Kind::Key: {
        const ControlHit hit = FindKeyControl(event.a);
        return hit && !TakesPart(hit.input->action, InputPart::Own);
    }
    case InputEvent::Kind::Button:
    case InputEvent::Kind::Menu:
    case InputEvent::Kind::Pad:
        return true;
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Focus:
        break;
    }
    return false;
}

ShellRequest Game::Dispatch(const InputEvent& event, InputPart part, int side) {
    switch (event.kind) {
    case InputEvent::Kind::Key:
        return OnKey(event.a, event.b != 0, part, side);
    case InputEvent::Kind::Button:
        return OnButton(event.a, event.b != 0, part, side);
    case InputEvent::Kind::Move:
        if (part != InputPart::Match)
            OnMouseMove(event.a, event.b);
        break;
    case InputEvent::Kind::Focus:
        if (part != InputPart::Match)
            OnFocus(event.a != 0);
        break;
    case InputEvent::Kind::Menu:
        if (part != InputPart::Own)
            return OnMenu(static_cast<MenuCommand>(event.a), event.b);
        break;
    case InputEvent::Kind::Pad:
        // Every button of a controller acts on the match.
        if (part != InputPart::Own)
            return OnPad(event.a, event.b, event.c != 0, part, side);
        if (event.c != 0 && event.b != static_cast<int>(PadButton::Connected))
            m_anyKeyPressed = true;
        break;
    }
    return ShellRequest{};
}

void Game::OnFocus(bool focused) {
    if (focused) {
        m_hadFocus = true;
        return;
    }
    // Between two machines a pause stops both: one player looking away does not.
    if (!m_pauseOnFocusLoss || !m_hadFocus || NetworkMatch())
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

bool Game::ForSide(const ControlInput& input, int side, ControlInput& mapped) const {
    mapped = input;
    if (!NetworkMatch())
        return true;
    switch (input.action) {
    case GameAction::Fire:
    case GameAction::FireAndTurn:
    case GameAction::FireAndTilt:
    case GameAction::SecondPlayerFire: {
        // Targets 0 and 1 are the near side's flippers of the right and left ends.
        const bool nearSide = input.target == 0 || input.target == 1;
        mapped.action = GameAction::Fire;
        mapped.target = EndFlippers[side][nearSide ? 0 : 1];
        return true;
    }
    case GameAction::StrengthUp:
    case GameAction::StrengthDown:
        return input.target == EndFlippers[side][0] || input.target == EndFlippers[side][1];
    case GameAction::StepComputerLevel:
    case GameAction::ToggleTwoPlayers:
        // The match is two players', and no computer plays it.
        return false;
    case GameAction::Quit:
        // The other machine's Escape closes the help here; it never ends this run.
        mapped.action = m_helpShown ? GameAction::ToggleHelp : GameAction::None;
        return true;
    default:
        return true;
    }
}

bool Game::TakesPart(GameAction action, InputPart part) const {
    // Escape over the help closes it, and between two machines the help is the match's.
    const bool closesSharedHelp = action == GameAction::Quit && NetworkMatch() && m_helpShown;
    switch (part) {
    case InputPart::Whole:
        return true;
    case InputPart::Own:
        return !ActsOnMatch(action) && !closesSharedHelp;
    case InputPart::Match:
        return ActsOnMatch(action) || action == GameAction::Quit;
    }
    return false;
}

ShellRequest Game::OnKey(int key, bool down, InputPart part, int side) {
    const ControlHit hit = FindKeyControl(key);
    if (down && part != InputPart::Match)
        m_anyKeyPressed = true;
    if (!hit)
        return ShellRequest{};
    if (!TakesPart(hit.input->action, part))
        return ShellRequest{};
    if (hit.input->action == GameAction::SecondPlayerFire) {
        // The held flags are each side's own in a match between two machines.
        const int end = part == InputPart::Match ? side : 0;
        bool& held = m_secondPlayerKeyHeld[end][hit.input->target == 1 ? 0 : 1];
        const bool wasHeld = held;
        held = down;
        if (down && wasHeld)
            return ShellRequest{}; // the key's own repeat
    }
    if (!down)
        return ShellRequest{};
    return Press(hit, part, side);
}

ShellRequest Game::Press(const ControlHit& hit, InputPart part, int side) {
    if (!hit || !ControlActs(*hit.control))
        return ShellRequest{};
    ControlInput input = *hit.input;
    if (part == InputPart::Match && !ForSide(*hit.input, side, input))
        return ShellRequest{};
    // Whether the row acts is decided before the game's part changes the pause.
    const ShellRequest request{hit.control->shell, hit.input->target};
    const ShellRequest own = CarryOut(input);
    return own.action != ShellAction::Nothing ? own : request;
}

ShellRequest Game::OnButton(int button, bool down, InputPart part, int side) {
    const ControlHit hit = FindButtonControl(button);
    if (!hit)
        return ShellRequest{};
    // A release does not stop a stroke: once fired, a flipper runs its stroke. While
    // paused the held-button flags still follow the mouse, so no drag is stuck or
    // lost when play goes on, but nothing fires. The drag is the player's own; the
    // stroke is the match's.
    if (part != InputPart::Match) {
        if (hit.input->action == GameAction::FireAndTurn)
            m_local.leftButtonDown = down;
        else if (hit.input->action == GameAction::FireAndTilt)
            m_local.rightButtonDown = down;
    }
    if (part == InputPart::Own || !down || !ControlActs(*hit.control))
        return ShellRequest{};
    ControlInput input = *hit.input;
    if (part == InputPart::Match && !ForSide(*hit.input, side, input))
        return ShellRequest{};
    CarryOut(input);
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
        m_local.lightOn[target] = !m_local.lightOn[target];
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
        m_local.viewZ += ViewStep;
        break;
    case GameAction::ViewFarther:
        m_local.viewZ -= ViewStep;
        break;
    case GameAction::ViewUp:
        m_local.viewY += ViewStep;
        break;
    case GameAction::ViewDown:
        m_local.viewY -= ViewStep;
        break;
    case GameAction::ResetView:
        // Only the view: the intro's glide and follow mode are left as they are.
        PlaceViewAtStart();
        break;
    case GameAction::StartPlay:
        StartPlay();
        break;
    case GameAction::ToggleBlend:
        m_local.blendTextures = !m_local.blendTextures;
        break;
    case GameAction::ToggleFullscreen:
        // The flag follows the requests made, not the window's actual state.
        m_local.fullscreen = !m_local.fullscreen;
        break;
    case GameAction::ToggleFollow:
        m_local.followPuck = !m_local.followPuck;
        break;
    case GameAction::ToggleWireframe:
        m_local.wireframe = !m_local.wireframe;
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
    if (m_local.leftButtonDown && !Paused())
        m_local.yaw = static_cast<float>(
            m_local.yaw + static_cast<double>(std::int64_t{x} - m_local.lastMouseX) * YawPerPixel);
    if (m_local.rightButtonDown && !Paused())
        m_local.pitch += static_cast<float>(std::int64_t{m_local.lastMouseY} - y) * PitchPerPixel;
    m_local.lastMouseX = x;
    m_local.lastMouseY = y;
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
