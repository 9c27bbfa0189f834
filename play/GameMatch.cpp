// Match rules: the match ends when a side reaches the winning score, serves come by
// themselves after a short count and alternate between the ends, and a puck that has
// neither come within a flipper's reach nor been struck for a while is served again.
// Open rules take none of these steps, so they play as the game always has.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Game.h"
#include "MatchRules.h"
#include "Player.h"

namespace {
/// By RuleSet.
constexpr const char* RuleSetNamesInOrder[RuleSetCount] = {"match", "open"};

/// The square of the distance from a puck's centre to the nearest flipper pivot.
float NearestPivotSquared(const Puck& puck) {
    using BoardLayout::FlipperPivotX;
    using BoardLayout::FlipperPivotZ;
    float nearest = std::numeric_limits<float>::max();
    for (float x : {FlipperPivotX, -FlipperPivotX}) {
        for (float z : {FlipperPivotZ, -FlipperPivotZ}) {
            const float dx = puck.m_x - x;
            const float dz = puck.m_z - z;
            nearest = std::min(nearest, dx * dx + dz * dz);
        }
    }
    return nearest;
}
} // namespace

const char* RuleSetName(RuleSet rules) {
    return RuleSetNamesInOrder[static_cast<int>(rules)];
}

bool RuleSetFromName(const char* name, RuleSet& rules) {
    for (int i = 0; i < RuleSetCount; ++i) {
        if (std::strcmp(name, RuleSetNamesInOrder[i]) == 0) {
            rules = static_cast<RuleSet>(i);
            return true;
        }
    }
    return false;
}

std::string RuleSetNames(const char* separator, const char* last) {
    std::string names = RuleSetNamesInOrder[0];
    for (int i = 1; i < RuleSetCount; ++i)
        names += std::string(i + 1 == RuleSetCount ? last : separator) + RuleSetNamesInOrder[i];
    return names;
}

int Game::LongestStall() const {
    int longest = 0;
    for (int ticks : m_stallTicks)
        longest = ticks > longest ? ticks : longest;
    return longest;
}

void Game::RunMatchRules() {
    if (m_rules != RuleSet::Match)
        return;
    bool anyInPlay = false;
    for (std::uint32_t i = 0; i < MaxPucks; ++i) {
        Puck& puck = m_pucks[i];
        int& stall = m_stallTicks[i];
        bool& away = m_awayFromFlippers[i];
        unsigned& touchedBefore = m_touchedBefore[i];
        // After a win nothing is served, not even again.
        if (i >= m_puckCount || puck.m_parked || m_matchWinner >= 0) {
            stall = 0;
            away = false;
            touchedBefore = 0;
            continue;
        }
        anyInPlay = true;
        // The puck is in play when it comes within reach from away, or when a flipper
        // starts to touch it. Sitting within reach is not enough: a puck caught against
        // a flipper is touched all along, strokes and all, and would never be served again.
        using MatchRule::AwayDistance;
        using MatchRule::ReachDistance;
        const float nearest = NearestPivotSquared(puck);
        const bool cameWithinReach = away && nearest <= ReachDistance * ReachDistance;
        away = nearest > AwayDistance * AwayDistance || (away && !cameWithinReach);
        const bool struckAfresh = (m_flippersTouching[i] & ~touchedBefore) != 0;
        touchedBefore = m_flippersTouching[i];
        stall = cameWithinReach || struckAfresh ? 0 : stall + 1;
        if (stall >= MatchRule::StallTicks) {
            Serve(puck);
            stall = 0;
            m_view.match.lastReserveTick = m_view.match.ticks + 1; // the tick NoteMatch is about to count
        }
    }
    if (anyInPlay || m_matchWinner >= 0) {
        m_serveCountdown = 0;
        return;
    }
    if (m_serveCountdown == 0) {
        m_serveCountdown = MatchRule::ServeCountTicks;
    } else if (--m_serveCountdown == 0) {
        m_puckCount = 1;
        Serve(m_pucks[0]);
    }
}

void Game::Serve(Puck& puck) {
    using BoardLayout::FlipperPivotX;
    using BoardLayout::FlipperPivotZ;
    // Every other serve goes to the other end, and every second one to an end goes to
    // that end's other flipper: user's near, computer's near, user's far, computer's far.
    const int receiver = (m_serves % 2 == 0) ? MatchRule::FirstReceiver : 1 - MatchRule::FirstReceiver;
    const float endX = receiver == 1 ? FlipperPivotX : -FlipperPivotX;
    const float sideZ = (m_serves / 2) % 2 == 0 ? FlipperPivotZ : -FlipperPivotZ;
    ++m_serves;
    const float aimX = endX > 0.0f ? endX - MatchRule::AimShortOfPivotX : endX + MatchRule::AimShortOfPivotX;
    const float aimZ = sideZ > 0.0f ? sideZ - MatchRule::AimInsidePivotZ : sideZ + MatchRule::AimInsidePivotZ;

    puck.ReturnToStart();
    puck.m_x = MatchRule::ServeX;
    puck.m_z = MatchRule::ServeZ;
    puck.SetSpeed(0.0f);
    // A puck at rest slides backwards, against its direction (sim/Puck.cpp), so it is
    // turned away from the aim. The length is a P serve's, so it spins as one does.
    const float dx = MatchRule::ServeX - aimX;
    const float dz = MatchRule::ServeZ - aimZ;
    const float scale = 0.1f / std::sqrt(dx * dx + dz * dz);
    puck.SetDirections(Vector3(dx * scale, 0.0, dz * scale));
}

void Game::StartNewMatch() {
    for (int i = 0; i < 2; ++i) {
        m_players[i].ResetScore();
        m_players[i].SetWon(false);
    }
    m_matchWinner = -1;
}

void Game::StartPlayOrNewMatch() {
    if (m_gameStarted && m_matchWinner < 0)
        return; // a match is being played: B changes nothing, as under open rules
    if (m_gameStarted)
        StartNewMatch();
    m_gameStarted = true;
    m_puckCount = 0;
    m_serveCountdown = MatchRule::ServeCountTicks;
}

void Game::ServeAtOnce() {
    if (m_matchWinner >= 0)
        StartNewMatch();
    for (int i = 0; i < 2; ++i)
        m_players[i].SetWon(false);
    for (std::uint32_t i = 1; i < m_puckCount; ++i)
        ResetPuck(m_pucks[i]);
    m_puckCount = 1;
    m_serveCountdown = 0;
    // A puck served by hand is a new rally: the stall it may have been in is over.
    m_stallTicks[0] = 0;
    Serve(m_pucks[0]);
}

void Game::EndMatch(int winner) {
    m_matchWinner = winner;
    for (std::uint32_t i = 0; i < m_puckCount; ++i)
        m_pucks[i].m_parked = true;
}
