// The computer's reflex: it fires the flipper on the side where a puck lies beyond
// its line, then waits until some puck crosses the central band before it fires
// again. At the normal level it looks at positions only, never at speed or direction.
// Easy judges a puck where it will be ten ticks on, and so swings too soon; hard
// judges it one tick on, so a puck struck hard is met in time, fires from a line
// nearer the middle, and a finished stroke re-arms it at once. Expert has hard's reflex
// and plays the coming ticks through as well: it fires where that finds a goal won or
// saved, and holds back where firing would lose one (play/GameExpert.cpp).

#include <cstring>

#include "Game.h"

namespace {
/// The central band, inclusive at both edges; a puck in it re-arms the computer.
constexpr double BandHighZ = 1.0;
constexpr double BandLowZ = -1.0;

struct LevelRule {
    const char* name;
    /// A puck at or beyond this x is on the computer's side of its firing line.
    double firingLineX;
    /// A flipper at rest again re-arms the computer, puck in the band or not.
    bool rearmAtRest;
    /// The computer judges a puck where it will be this many ticks on at its present
    /// step, so it swings before the puck is there; 0 judges where it is.
    double leadTicks;
    /// The reflex takes the look-ahead's advice (play/GameExpert.cpp).
    bool looksAhead = false;
};

/// By ComputerLevel. Normal's line is the one the computer has always had.
constexpr LevelRule Rules[ComputerLevelCount] = {
    {"easy", -1.5, false, 10.0},
    {"normal", -1.5, false, 0.0},
    {"hard", -1.0, true, 1.0},
    {"expert", -1.0, true, 1.0, true},
};
} // namespace

const char* ComputerLevelName(ComputerLevel level) {
    return Rules[static_cast<int>(level)].name;
}

std::string ComputerLevelNames(const char* separator, const char* last) {
    std::string names = Rules[0].name;
    for (int i = 1; i < ComputerLevelCount; ++i)
        names += std::string(i + 1 == ComputerLevelCount ? last : separator) + Rules[i].name;
    return names;
}

bool ComputerLevelFromName(const char* name, ComputerLevel& level) {
    for (int i = 0; i < ComputerLevelCount; ++i) {
        if (std::strcmp(name, Rules[i].name) == 0) {
            level = static_cast<ComputerLevel>(i);
            return true;
        }
    }
    return false;
}

void Game::RunComputerOpponent() {
    if (m_twoPlayers)
        return; // a person plays the computer's side
    const LevelRule& rule = Rules[static_cast<int>(m_computerLevel)];
    // The look-ahead's advice, for the expert alone: the reflex fires as ever but where
    // the advice holds a flipper back, and the advice fires where it finds a goal in it.
    const ExpertAdvice advice = rule.looksAhead ? ExpertThinking() : ExpertAdvice{};
    for (int f = 0; f < 2; ++f) {
        if (advice.fire & (1u << f))
            m_flippers[1 + f].SetFiring(true);
    }
    if (rule.rearmAtRest && !m_flippers[1].IsFiring() && !m_flippers[1].IsReturning() &&
        !m_flippers[2].IsFiring() && !m_flippers[2].IsReturning())
        m_computerArmed = true;
    for (std::uint32_t i = 0; i < m_puckCount; ++i) {
        const Puck& puck = m_pucks[i];
        const double z = puck.m_z;
        double x = puck.m_x;
        double seenZ = z;
        if (rule.leadTicks > 0.0) {
            // Normal takes the positions as they stand, to the last bit.
            x += puck.Direction().x * puck.Step() * rule.leadTicks;
            seenZ += puck.Direction().z * puck.Step() * rule.leadTicks;
        }
        if (x <= rule.firingLineX && seenZ >= BandHighZ) {
            if (m_computerArmed && (advice.hold & 1u) == 0) {
                m_computerArmed = false;
                m_flippers[1].SetFiring(true);
            }
        } else if (x <= rule.firingLineX && seenZ <= BandLowZ) {
            if (m_computerArmed && (advice.hold & 2u) == 0) {
                m_computerArmed = false;
                m_flippers[2].SetFiring(true);
            }
        }
        if (z >= BandLowZ && z <= BandHighZ)
            m_computerArmed = true;
    }
}
