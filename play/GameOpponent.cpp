// The computer's reflex: it fires the flipper on the side where a puck lies beyond
// its line, then waits until some puck crosses the central band before it fires
// again. It looks at positions only, never at speed or direction.

#include "Game.h"

namespace {
/// A puck at or beyond this x is on the computer's side of its firing line.
constexpr double FiringLineX = -1.5;
/// The central band, inclusive at both edges; a puck in it re-arms the computer.
constexpr double BandHighZ = 1.0;
constexpr double BandLowZ = -1.0;
} // namespace

void Game::RunComputerOpponent() {
    for (std::uint32_t i = 0; i < m_puckCount; ++i) {
        const double x = m_pucks[i].m_x;
        const double z = m_pucks[i].m_z;
        if (x <= FiringLineX && z >= BandHighZ) {
            if (m_computerArmed) {
                m_computerArmed = false;
                m_flippers[1].SetFiring(true);
            }
        } else if (x <= FiringLineX && z <= BandLowZ) {
            if (m_computerArmed) {
                m_computerArmed = false;
                m_flippers[2].SetFiring(true);
            }
        }
        if (z >= BandLowZ && z <= BandHighZ)
            m_computerArmed = true;
    }
}
