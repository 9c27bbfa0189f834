// Game controllers. Their buttons act through the table of controls as keys do; what
// is their own is the slots: the first controller plays the user's end, the second
// the far end, and a controller that plays an end pausing the game when pulled out.

#include "Controls.h"
#include "Game.h"

namespace {
/// The slot whose controller plays the far end, in the second player's place.
constexpr int SecondPlayerSlot = 1;
} // namespace

ShellRequest Game::OnPad(int slot, int button, bool down) {
    return OnPad(slot, button, down, InputPart::Whole, 0);
}

ShellRequest Game::OnPad(int slot, int button, bool down, InputPart part, int side) {
    // A driver's line is checked as it is read; this guards the tables below all the same.
    if (slot < 0 || slot >= PadSlots || button < 0 || button >= PadButtonCount)
        return ShellRequest{};
    // Between two machines each player plays their own end with their first controller.
    if (part == InputPart::Match && slot != 0)
        return ShellRequest{};
    const int owner = part == InputPart::Match ? side : slot;
    if (button == static_cast<int>(PadButton::Connected)) {
        PlugPad(slot, down, owner);
        return ShellRequest{};
    }
    bool& held = m_padHeld[owner][button];
    const bool wasHeld = held;
    held = down;
    if (!down || wasHeld)
        return ShellRequest{};
    if (part != InputPart::Match)
        m_anyKeyPressed = true;
    return Press(FindPadControl(slot, button), part, side);
}

void Game::PlugPad(int slot, bool connected, int owner) {
    // A controller pulled out with a button down sends no release.
    for (bool& held : m_padHeld[owner])
        held = false;
    TickView::Match& match = m_view.match;
    match.padChanged = slot;
    match.padConnected = connected;
    match.padChangeTick = match.ticks;
    if (connected) {
        if (slot == SecondPlayerSlot && !m_twoPlayers)
            SwitchPlayers();
        return;
    }
    // The first controller always plays the user's end; the second only while two play.
    const bool playsAnEnd = slot != SecondPlayerSlot || m_twoPlayers;
    if (!playsAnEnd)
        return;
    // Over the help, the pause waits under it, as the focus's does.
    bool& paused = m_helpShown ? m_pausedBeforeHelp : m_paused;
    paused = true;
}
