// The events a tick reports: strokes, strikes, walls, pucks meeting, goals and wins.
// The game's quirks would make some of them chatter every tick: a puck that overlaps a
// flipper is struck again each tick until it gets clear, a touching pair is visited
// twice a pass, parked pucks are pushed about at their parking points, and a winner
// flag is cleared by P and set again the next tick. So a contact is told when it
// starts, once a pair, never for a parked puck, and a win when the score becomes the
// winning one.

#include <cmath>

#include "BoardLayout.h"
#include "Game.h"
#include "Player.h"

namespace {
/// Flippers 1 and 4 (indexes 0 and 3) are the user's, 2 and 3 the computer's.
int FlipperSide(int flipper) {
    return flipper == 0 || flipper == 3 ? 1 : 0;
}

/// The puck's speed as a player hears it: backwards or forwards alike. Read from the
/// step, since Puck::Speed stores what it computes.
float HeardSpeed(const Puck& puck) {
    return std::fabs(puck.Step()) / puck.TimeStep();
}
} // namespace

void Game::NoteStrokeStarts() {
    for (int k = 0; k < FlipperCount; ++k) {
        if (!m_flippers[k].IsFiring() || m_firingNoted[k])
            continue;
        GameEvent event;
        event.kind = GameEvent::Kind::Stroke;
        event.side = FlipperSide(k);
        event.flipper = k;
        event.strength = m_flipperForce[k];
        event.x = event.side == 1 ? BoardLayout::FlipperPivotX : -BoardLayout::FlipperPivotX;
        m_events.Add(event);
    }
}

void Game::NoteFiring() {
    for (int k = 0; k < FlipperCount; ++k)
        m_firingNoted[k] = m_flippers[k].IsFiring();
}

void Game::NotePuckContacts(std::uint32_t index, bool wasOnTable, const CollisionWorld::BoardContact& board,
                            unsigned struck) {
    // A parked puck is silent wherever it is pushed.
    if (!wasOnTable) {
        ForgetPuckContacts(index);
        return;
    }
    const Puck& puck = m_pucks[index];
    GameEvent event;
    event.puck = static_cast<int>(index);
    event.strength = HeardSpeed(puck);
    event.x = puck.m_x;
    if (board.scorer >= 0) {
        event.kind = GameEvent::Kind::Goal;
        event.side = board.scorer;
        m_events.Add(event);
        if (m_players[board.scorer].Score() == Player::WinningScore) {
            GameEvent win;
            win.kind = GameEvent::Kind::Win;
            win.side = board.scorer;
            m_events.Add(win);
        }
        // Parked from now on: whatever it still touches in the goal mouth is not heard.
        ForgetPuckContacts(index);
        return;
    }

    const std::uint32_t bit = 1u << index;
    if (board.wall && (m_wallContact & bit) == 0) {
        event.kind = GameEvent::Kind::Wall;
        m_events.Add(event);
    }
    m_wallContact = board.wall ? (m_wallContact | bit) : (m_wallContact & ~bit);

    const unsigned started = struck & ~m_flipperContact[index];
    for (int k = 0; k < 4; ++k) {
        if ((started & (1u << k)) == 0)
            continue;
        event.kind = GameEvent::Kind::Strike;
        event.side = FlipperSide(k);
        event.flipper = k;
        m_events.Add(event);
    }
    m_flipperContact[index] = struck;
}

void Game::NoteMatch() {
    TickView::Match& match = m_view.match;
    ++match.ticks;
    for (const GameEvent& event : m_events) {
        if (event.kind == GameEvent::Kind::Goal) {
            match.lastGoalSide = event.side;
            match.lastGoalTick = match.ticks;
        } else if (event.kind == GameEvent::Kind::Win && match.firstWinner < 0) {
            match.firstWinner = event.side;
        }
    }
    // R is the only way back below the winning score, and it takes both sides there.
    if (m_players[0].Score() < Player::WinningScore && m_players[1].Score() < Player::WinningScore)
        match.firstWinner = -1;
}

void Game::ForgetPuckContacts(std::uint32_t index) {
    m_wallContact &= ~(1u << index);
    m_flipperContact[index] = 0;
}

void Game::NotePairContacts(std::uint32_t touching) {
    // Pairs with a puck out of play are not in `touching`, so they are forgotten too.
    std::uint32_t heard = 0;
    for (std::uint32_t j = 0; j < m_puckCount; ++j) {
        for (std::uint32_t k = j + 1; k < m_puckCount; ++k) {
            const std::uint32_t bit = CollisionWorld::PairBit(j, k);
            if ((touching & bit) == 0 || m_pucks[j].m_parked || m_pucks[k].m_parked)
                continue;
            heard |= bit;
            if ((m_pairContact & bit) != 0)
                continue;
            GameEvent event;
            event.kind = GameEvent::Kind::Pucks;
            event.puck = static_cast<int>(j);
            event.otherPuck = static_cast<int>(k);
            event.strength = HeardSpeed(m_pucks[j]) + HeardSpeed(m_pucks[k]);
            event.x = 0.5f * (m_pucks[j].m_x + m_pucks[k].m_x);
            m_events.Add(event);
        }
    }
    m_pairContact = heard;
}
