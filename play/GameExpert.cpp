// The expert computer: it plays the coming ticks through with the game's own physics
// on a copy of what moves on the table, once as things stand and once for each of a
// few moments at which one of its flippers could be fired, and fires now only when
// firing now comes out best. Nothing here reads a clock or draws a random number, and
// the game itself is only read, so demos and traces replay exactly.

#include <cmath>

#include "BoardLayout.h"
#include "Game.h"

namespace {
/// How far the computer looks ahead, ticks: a stroke's rise at the start strength
/// (75 degrees at 3 a tick) and the flight of a puck it strikes.
constexpr int HorizonTicks = 40;
/// The moments, ticks from now, at which a flipper's firing is tried; firing never is
/// the plan as things stand.
constexpr int FireDelays[] = {0, 2, 4, 7, 11, 16};
constexpr int DelayCount = sizeof FireDelays / sizeof FireDelays[0];
/// The computer's flippers by their index in the game's array.
constexpr int ComputerFlippers[] = {1, 2};

/// A puck whose centre is farther than this from every pivot touches no flipper
/// (its outline reaches Length and a little from the pivot), so the flipper pass is
/// spared for it without changing what the look-ahead sees.
constexpr float FlipperPassDistance = Flipper::Length + Flipper::PivotRadius + PuckRadius;
/// A puck this close to a computer's pivot in the plan as things stand is worth a shot.
constexpr float ShotDistance = FlipperPassDistance;

/// What an outcome is worth to the computer: a goal for or against outweighs
/// everything else, and an earlier one counts a little more; a puck still in play is
/// worth its pace toward the player's goal, the end it will drift to once friction has
/// spent its step, and, least, how far it is from the computer's goal.
constexpr float GoalWorth = 100.0f;
constexpr float EarlyGoalWorth = 10.0f;
constexpr float PaceWorth = 20.0f;
constexpr float PlaceWorth = 1.0f;
constexpr float DriftWorth = 10.0f;
/// Firing now must beat every later plan by this much, so a flipper is not spent on
/// nothing.
constexpr float FiringMargin = 0.01f;

bool NearPivot(const Puck& puck, float pivotX, float pivotZ, float distance) {
    const float dx = puck.m_x - pivotX;
    const float dz = puck.m_z - pivotZ;
    return dx * dx + dz * dz <= distance * distance;
}

bool NearAnyPivot(const Puck& puck) {
    using BoardLayout::FlipperPivotX;
    using BoardLayout::FlipperPivotZ;
    // The pivots stand at (+-x, +-z): one near every pivot's x and z is near some pivot.
    const float dx = std::fabs(puck.m_x) - FlipperPivotX;
    const float dz = std::fabs(puck.m_z) - FlipperPivotZ;
    return dx * dx + dz * dz <= FlipperPassDistance * FlipperPassDistance;
}

/// Where a computer's flipper stands: flipper 2 at +z, flipper 3 at -z.
float PivotZ(int flipper) {
    return flipper == 1 ? BoardLayout::FlipperPivotZ : -BoardLayout::FlipperPivotZ;
}
} // namespace

struct Game::Rink {
    Puck pucks[MaxPucks];
    std::uint32_t puckCount = 0;
    Flipper flippers[FlipperCount];
    float strokeAngles[FlipperCount] = {};
    float parkingSlot = 0.0f;
    /// Ticks played so far, and what the goals of those ticks were worth.
    int ticks = 0;
    float goalWorth = 0.0f;

    void CopyFrom(const Rink& other) {
        for (std::uint32_t i = 0; i < other.puckCount; ++i)
            pucks[i].CopyFrom(other.pucks[i]);
        puckCount = other.puckCount;
        for (int k = 0; k < FlipperCount; ++k) {
            flippers[k].CopyFrom(other.flippers[k]);
            strokeAngles[k] = other.strokeAngles[k];
        }
        parkingSlot = other.parkingSlot;
        ticks = other.ticks;
        goalWorth = other.goalWorth;
    }

    /// The worth of the table as it stands, goals so far included.
    float Worth() const {
        float worth = goalWorth;
        for (std::uint32_t i = 0; i < puckCount; ++i) {
            const Puck& puck = pucks[i];
            if (puck.m_parked)
                continue;
            // The step is signed: a slow puck slides against its direction, and every
            // puck ends up doing so once friction has spent its forward step.
            const float pace = static_cast<float>(puck.Direction().x) * puck.Step();
            const float drift = puck.Direction().x > 0.0 ? -1.0f : 1.0f;
            worth += PaceWorth * pace + PlaceWorth * puck.m_x + DriftWorth * drift;
        }
        return worth;
    }
};

void Game::StepRink(Rink& rink, CollisionWorld& world) const {
    // The rest of the tick before: the flippers are placed as Tick ends.
    PlaceFlippers(rink.flippers);
    DriveFlippers(rink.flippers, rink.strokeAngles, m_flipperForce);
    ++rink.ticks;
    for (std::uint32_t i = 0; i < rink.puckCount; ++i) {
        Puck& puck = rink.pucks[i];
        if (puck.m_parked) {
            puck.Update(rink.parkingSlot);
            continue; // far off the table: no wall, goal, flipper or puck reaches it
        }
        puck.Update(rink.parkingSlot);
        const CollisionWorld::BoardContact board = world.CollideWithBoard(m_scene, puck);
        if (board.scorer >= 0) {
            const float worth = GoalWorth + EarlyGoalWorth * (HorizonTicks - rink.ticks) / HorizonTicks;
            rink.goalWorth += board.scorer == 0 ? worth : -worth;
        }
        if (NearAnyPivot(puck))
            world.CollideWithFlippers(rink.flippers[0], rink.flippers[1], rink.flippers[2], rink.flippers[3],
                                      puck);
    }
    world.CollidePucks(rink.pucks, rink.puckCount);
}

unsigned Game::ExpertFiring() const {
    CollisionWorld world;
    // The plan as things stand, kept at each moment a firing is tried.
    Rink now;
    for (std::uint32_t i = 0; i < m_puckCount; ++i)
        now.pucks[i].CopyFrom(m_pucks[i]);
    now.puckCount = m_puckCount;
    for (int k = 0; k < FlipperCount; ++k) {
        now.flippers[k].CopyFrom(m_flippers[k]);
        now.strokeAngles[k] = m_strokeAngle[k];
    }
    now.parkingSlot = m_parkingSlot;

    Rink at[DelayCount];
    bool worthAShot[2] = {};
    int next = 0;
    for (int tick = 0; tick <= HorizonTicks; ++tick) {
        if (next < DelayCount && FireDelays[next] == tick)
            at[next++].CopyFrom(now);
        for (std::uint32_t i = 0; i < now.puckCount; ++i) {
            for (int f = 0; f < 2; ++f) {
                worthAShot[f] = worthAShot[f] || (!now.pucks[i].m_parked &&
                                                  NearPivot(now.pucks[i], -BoardLayout::FlipperPivotX,
                                                            PivotZ(ComputerFlippers[f]), ShotDistance));
            }
        }
        if (tick < HorizonTicks)
            StepRink(now, world);
    }

    // The best of waiting (a later firing, or none), and of firing each flipper now.
    float bestLater = now.Worth();
    float fireNow[2] = {};
    bool triedNow[2] = {};
    Rink plan;
    for (int f = 0; f < 2; ++f) {
        if (!worthAShot[f])
            continue;
        const int k = ComputerFlippers[f];
        for (int d = 0; d < DelayCount; ++d) {
            // Firing a flipper on its rise changes nothing.
            if (at[d].flippers[k].IsFiring())
                continue;
            plan.CopyFrom(at[d]);
            plan.flippers[k].SetFiring(true);
            while (plan.ticks < HorizonTicks)
                StepRink(plan, world);
            const float worth = plan.Worth();
            if (d == 0) {
                fireNow[f] = worth;
                triedNow[f] = true;
            } else if (worth > bestLater) {
                bestLater = worth;
            }
        }
    }
    // One flipper at a time: the next tick thinks again with that stroke under way.
    int best = -1;
    for (int f = 0; f < 2; ++f) {
        if (triedNow[f] && fireNow[f] > bestLater + FiringMargin && (best < 0 || fireNow[f] > fireNow[best]))
            best = f;
    }
    return best < 0 ? 0u : 1u << best;
}
