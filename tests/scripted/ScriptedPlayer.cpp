#include "ScriptedPlayer.h"

#include "BoardLayout.h"
#include "MatchRules.h"
#include "Player.h"

namespace {
/// The events a person's click sends for one flipper: the mouse button at the right
/// end, the key at the left, each pressed and let go between two ticks.
InputEvent Press(TableEnd end, int side, bool down) {
    if (end == TableEnd::Right)
        return {InputEvent::Kind::Button, side == 0 ? 0 : 2, down ? 1 : 0};
    return {InputEvent::Kind::Key, side == 0 ? 'Q' : 'W', down ? 1 : 0};
}

/// Whether a point is within reach of the end's flipper on `side`.
bool WithinReach(TableEnd end, int side, float x, float z) {
    const float pivotX = end == TableEnd::Right ? BoardLayout::FlipperPivotX : -BoardLayout::FlipperPivotX;
    const float pivotZ = side == 0 ? BoardLayout::FlipperPivotZ : -BoardLayout::FlipperPivotZ;
    const float dx = x - pivotX;
    const float dz = z - pivotZ;
    return dx * dx + dz * dz <= MatchRule::ReachDistance * MatchRule::ReachDistance;
}
/// Further than a struck puck goes in a tick, world units.
constexpr float MaxSeenStep = 1.0f;
} // namespace

ScriptRandom::ScriptRandom(std::uint64_t seed) {
    // A splitmix step, so nearby seeds start far apart and 0 is a seed like any other.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    m_state = (z ^ (z >> 31)) | 1u;
}

std::uint64_t ScriptRandom::Next() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

int ScriptRandom::Below(int count) {
    return static_cast<int>((Next() >> 32) % static_cast<std::uint64_t>(count));
}

bool ScriptRandom::OneIn(int count) {
    return count > 0 && Below(count) == 0;
}

ScriptedPlayer::ScriptedPlayer(Kind kind, TableEnd end, const Reflexes& reflexes, int oneInTicks,
                               std::uint64_t seed)
    : m_kind(kind), m_end(end), m_reflexes(reflexes), m_oneInTicks(oneInTicks), m_random(seed) {}

ScriptedPlayer ScriptedPlayer::Reacting(TableEnd end, const Reflexes& reflexes, std::uint64_t seed) {
    return ScriptedPlayer(Kind::Reacting, end, reflexes, 0, seed);
}

ScriptedPlayer ScriptedPlayer::RandomClicker(TableEnd end, int oneInTicks, std::uint64_t seed) {
    return ScriptedPlayer(Kind::Random, end, Reflexes{}, oneInTicks, seed);
}

ScriptedPlayer ScriptedPlayer::Idle(TableEnd end) {
    return ScriptedPlayer(Kind::Idle, end, Reflexes{}, 0, 0);
}

void ScriptedPlayer::Click(Game& game, int side) {
    game.OnInput(Press(m_end, side, true));
    game.OnInput(Press(m_end, side, false));
    ++m_clicks;
}

void ScriptedPlayer::React(Game& game) {
    // A click lands between reaction - jitter and reaction + jitter ticks after the
    // look that prompted it, so the player looks back reaction - jitter ticks and waits
    // 0 to 2 jitter ticks more. What it looks for is a puck that, going on as it went,
    // comes within reach by the time the click would land.
    const int jitter = m_reflexes.jitterTicks;
    int lookBack = m_reflexes.reactionTicks - jitter;
    lookBack = lookBack < 0 ? 0 : lookBack > MaxReactionTicks ? MaxReactionTicks : lookBack;
    constexpr int Ring = MaxReactionTicks + 1;
    // A person follows a puck with the eye and judges where it will be by the time the
    // hand acts: the way it moved since the last look, carried on for the reaction.
    unsigned char now = 0;
    for (std::uint32_t i = 0; i < game.PuckCount() && i < MaxPucks; ++i) {
        const Puck& puck = game.Pucks()[i];
        const float movedX = puck.m_x - m_lastX[i];
        const float movedZ = puck.m_z - m_lastZ[i];
        // A puck served again jumps to the middle: that is no motion to carry on.
        const bool followed =
            m_puckSeen[i] && !puck.m_parked && movedX * movedX + movedZ * movedZ <= MaxSeenStep * MaxSeenStep;
        const float lead = static_cast<float>(m_reflexes.reactionTicks);
        const float x = followed ? puck.m_x + movedX * lead : puck.m_x;
        const float z = followed ? puck.m_z + movedZ * lead : puck.m_z;
        m_puckSeen[i] = !puck.m_parked;
        m_lastX[i] = puck.m_x;
        m_lastZ[i] = puck.m_z;
        if (puck.m_parked)
            continue;
        for (int side = 0; side < 2; ++side)
            now |= WithinReach(m_end, side, x, z) ? static_cast<unsigned char>(1 << side) : 0;
    }
    for (std::uint32_t i = game.PuckCount(); i < MaxPucks; ++i)
        m_puckSeen[i] = false;
    m_seen[m_tick % Ring] = now;
    if (m_tick >= lookBack) {
        const unsigned char seen = m_seen[(m_tick - lookBack) % Ring];
        const unsigned char before = m_tick > lookBack ? m_seen[(m_tick - lookBack - 1) % Ring] : 0;
        for (int side = 0; side < 2; ++side) {
            const unsigned char bit = static_cast<unsigned char>(1 << side);
            ++m_sinceNoticed[side];
            const bool comes = (seen & bit) && (!(before & bit) || m_sinceNoticed[side] >= RepeatTicks);
            if (!comes)
                continue;
            m_sinceNoticed[side] = 0;
            const int target = m_random.OneIn(m_reflexes.wrongButtonOneIn) ? 1 - side : side;
            const int at = m_tick + (jitter > 0 ? m_random.Below(2 * jitter + 1) : 0);
            if (m_clickAt[target] < 0 || at < m_clickAt[target])
                m_clickAt[target] = at;
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (m_clickAt[side] >= 0 && m_clickAt[side] <= m_tick) {
            m_clickAt[side] = -1;
            Click(game, side);
        }
    }
}

void ScriptedPlayer::BeforeTick(Game& game) {
    switch (m_kind) {
    case Kind::Idle:
        break;
    case Kind::Reacting:
        React(game);
        break;
    case Kind::Random:
        if (m_random.OneIn(m_oneInTicks))
            Click(game, m_random.Below(2));
        break;
    }
    ++m_tick;
}

MatchScore PlayMatch(Game& game, ScriptedPlayer& right, ScriptedPlayer& left, int tickCap) {
    game.SetRules(RuleSet::Match);
    game.Start();
    game.OnInput({InputEvent::Kind::Key, 'B', 1});
    game.OnInput({InputEvent::Kind::Key, 'B', 0});
    MatchScore score;
    while (score.ticks < tickCap && game.MatchWinner() < 0) {
        right.BeforeTick(game);
        left.BeforeTick(game);
        game.Tick();
        ++score.ticks;
    }
    score.left = game.Players()[0].Score();
    score.right = game.Players()[1].Score();
    score.finished = game.MatchWinner() >= 0;
    return score;
}
