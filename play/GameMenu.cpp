// The start menu: before the first serve, and between matches under match rules, the
// players, the computer's level, the rules and the volume are chosen, and play starts.
// Its choices take the keys' own ways (G, D, the volume keys, B and P), so the menu
// changes nothing a key could not; the shell draws it and finds the clicks on it.

#include "Game.h"

bool Game::MenuShown() const {
    return m_menuOffered && (!m_gameStarted || m_matchWinner >= 0);
}

bool Game::MenuItemUsed(MenuItem item) const {
    if (item == MenuItem::Players)
        return !NetworkMatch();
    return item != MenuItem::Computer || !m_twoPlayers;
}

ShellRequest Game::OnMenu(MenuCommand command, int item) {
    // As the menu's keys are: not while paused, nor over the help.
    if (!MenuShown() || Paused())
        return ShellRequest{};
    switch (command) {
    case MenuCommand::Up:
        MoveMenuSelection(-1);
        break;
    case MenuCommand::Down:
        MoveMenuSelection(1);
        break;
    case MenuCommand::Left:
        return ChangeMenuItem(-1);
    case MenuCommand::Right:
        return ChangeMenuItem(1);
    case MenuCommand::Enter:
        return ActivateMenuItem();
    case MenuCommand::Pick:
        if (item < 0 || item >= MenuItemCount || !MenuItemUsed(static_cast<MenuItem>(item)))
            break;
        m_menuItem = static_cast<MenuItem>(item);
        return ActivateMenuItem();
    }
    return ShellRequest{};
}

void Game::MoveMenuSelection(int step) {
    int index = static_cast<int>(m_menuItem);
    do
        index = (index + step + MenuItemCount) % MenuItemCount;
    while (!MenuItemUsed(static_cast<MenuItem>(index)));
    m_menuItem = static_cast<MenuItem>(index);
}

ShellRequest Game::ChangeMenuItem(int step) {
    if (!MenuItemUsed(m_menuItem))
        return ShellRequest{};
    switch (m_menuItem) {
    case MenuItem::Players:
        SwitchPlayers();
        break;
    case MenuItem::Computer:
        StepLevel(step);
        break;
    case MenuItem::Rules:
        m_rules = m_rules == RuleSet::Match ? RuleSet::Open : RuleSet::Match;
        break;
    case MenuItem::Volume:
        return ShellRequest{ShellAction::Volume, step};
    case MenuItem::Start:
        break;
    }
    return ShellRequest{};
}

ShellRequest Game::ActivateMenuItem() {
    switch (m_menuItem) {
    case MenuItem::Start:
        // Before the first serve as B starts play; between matches as P starts the next.
        if (m_gameStarted && m_rules == RuleSet::Match)
            ServeAtOnce();
        else
            StartPlay();
        return ShellRequest{};
    case MenuItem::Volume:
        return ShellRequest{ShellAction::Volume, VolumeRound};
    default:
        return ChangeMenuItem(1);
    }
}
