// The expert computer's look-ahead: it plays the coming ticks through with the game's
// own physics on a copy of what moves on the table, once as things stand (no flipper
// fired from now on) and once for each of a few moments at which one of its flippers
// could be fired. Its advice to the reflex (play/GameOpponent.cpp) is to fire now
// where that comes out clearly best, and to hold back where it comes out clearly
// worst. Nothing here reads a clock or draws a random number, and the game itself is
// only read, so demos and traces replay exactly.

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

/// A puck whose centre is farther than this from a pivot touches no flipper there (the
/// outline reaches Length and a little from the pivot), so that flipper's test is
/// spared without changing what the look-ahead sees.
constexpr float FlipperPassDistance = Flipper::Length + Flipper::PivotRadius + PuckRadius;
/// A puck this close to a computer's pivot in the plan as things stand is worth a shot;
/// a radius more than the flipper's reach, since pucks meeting push each other apart.
constexpr float ShotDistance = FlipperPassDistance + PuckRadius;

/// What an outcome is worth to the computer: a goal for or against outweighs
/// everything else, and an earlier one counts a little more; a puck still in play is
/// worth the open mouth its course runs into, if any, and a little for how far it is
/// from the computer's goal.
constexpr float GoalWorth = 100.0f;
constexpr float EarlyGoalWorth = 10.0f;
/// A puck whose course, as it will run on, meets a goal line between the flippers' tips,
/// where no flipper reaches it.
constexpr float OpenCourseWorth = 30.0f;
constexpr float PlaceWorth = 1.0f;

/// A puck whose centre is this near the middle at a goal line passes the flippers'
/// tips at rest untouched.
constexpr float OpenMouthZ = BoardLayout::FlipperPivotZ - Flipper::Length - PuckRadius;
/// Firing now is advised when it beats every later plan by more than this, and held
/// back when it loses more: more than one open course turned, so where pucks merely
/// lie never outweighs the reflex. Set by matches against the scripted people
/// (bench/computer_levels): a little less advises at every course turned, a little
/// more hardly ever, and both let in more goals.
constexpr float DecisiveWorth = OpenCourseWorth;

bool NearPivot(const Puck& puck, float pivotX, float pivotZ, float distance) {
    const float dx = puck.m_x - pivotX;
    const float dz = puck.m_z - pivotZ;
    return dx * dx + dz * dz <= distance * distance;
}

/// The flippers that could touch `puck`, as CollideWithFlippers' bits: flippers 1 to 4.
unsigned FlippersInReach(const Puck& puck) {
    using BoardLayout::FlipperPivotX;
    using BoardLayout::FlipperPivotZ;
    const float pivots[4][2] = {
        {FlipperPivotX, FlipperPivotZ},
        {-FlipperPivotX, FlipperPivotZ},
        {-FlipperPivotX, -FlipperPivotZ},
        {FlipperPivotX, -FlipperPivotZ},
    };
    unsigned near = 0;
    for (int k = 0; k < 4; ++k)
        if (NearPivot(puck, pivots[k][0], pivots[k][1], FlipperPassDistance))
            near |= 1u << k;
    return near;
}

/// Where a computer's flipper stands: flipper 2 at +z, flipper 3 at -z.
float PivotZ(int flipper) {
    return flipper == 1 ? BoardLayout::FlipperPivotZ : -BoardLayout::FlipperPivotZ;
}

/// Whether `puck` could come within a shot of a computer's flipper in the look-ahead:
/// a slow puck covers at most its step or the drift's a tick, a fast one a radius.
bool MayComeNear(const Puck& puck) {
    if (puck.m_parked)
        return false;
    const float step = std::fabs(puck.Step());
    const float perTick =
        puck.Step() > PuckBalanceStep ? PuckRadius : (step > PuckBalanceStep ? step : PuckBalanceStep);
    const float reach = ShotDistance + perTick * HorizonTicks;
    for (int f : ComputerFlippers)
        if (NearPivot(puck, -BoardLayout::FlipperPivotX, PivotZ(f), reach))
            return true;
    return false;
}

/// Where the goal lines and walls stand on the board the game read.
struct Field {
    bool known = false;
    float lowGoalX = 0.0f;
    float highGoalX = 0.0f;
    /// The most a puck's centre can stray from the middle along z.
    float reachZ = 0.0f;

    explicit Field(const SceneGeometry& scene) {
        if (scene.BoardVertexCount() != BoardLayout::VertexCount)
            return;
        const float* v = scene.BoardVertices();
        known = true;
        lowGoalX = v[4 * BoardLayout::LowGoalLine];
        highGoalX = v[4 * BoardLayout::GoalMouthHighSide];
        reachZ = v[4 * BoardLayout::HighWallStart + 2] - PuckRadius;
    }

    /// +1 when the course of `puck`, run on in a straight line and mirrored by the
    /// walls, meets the player's goal line in the open mouth; -1 the computer's; 0 when
    /// a flipper stands in its way.
    int OpenCourse(const Puck& puck) const {
        const Vector3& d = puck.Direction();
        const double length = std::sqrt(d.x * d.x + d.z * d.z);
        if (!known || length == 0.0)
            return 0;
        // A fast puck flies along its direction, a slow one ends up drifting against it.
        const double sense = puck.Step() > PuckBalanceStep ? 1.0 : -1.0;
        const double mx = sense * d.x / length;
        const double mz = sense * d.z / length;
        if (std::fabs(mx) < 1e-6)
            return 0;
        const float goalX = mx > 0.0 ? highGoalX : lowGoalX;
        double z = puck.m_z + mz * (goalX - puck.m_x) / mx;
        // Unfolded by the walls: the course bounces between z = -reachZ and +reachZ.
        const double period = 4.0 * reachZ;
        double u = std::fmod(z + reachZ, period);
        if (u < 0.0)
            u += period;
        z = (u > 2.0 * reachZ ? period - u : u) - reachZ;
        if (std::fabs(z) >= OpenMouthZ)
            return 0;
        return mx > 0.0 ? 1 : -1;
    }
};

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
    float Worth(const Field& field) const {
        float worth = goalWorth;
        for (std::uint32_t i = 0; i < puckCount; ++i) {
            const Puck& puck = pucks[i];
            if (puck.m_parked)
                continue;
            worth += OpenCourseWorth * static_cast<float>(field.OpenCourse(puck)) + PlaceWorth * puck.m_x;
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
        const unsigned near = FlippersInReach(puck);
        if (near != 0)
            world.CollideWithFlippers(rink.flippers[0], rink.flippers[1], rink.flippers[2], rink.flippers[3],
                                      puck, near);
    }
    world.CollidePucks(rink.pucks, rink.puckCount);
}

Game::ExpertAdvice Game::ExpertThinking() const {
    bool anyNear = false;
    for (std::uint32_t i = 0; i < m_puckCount && !anyNear; ++i)
        anyNear = MayComeNear(m_pucks[i]);
    if (!anyNear)
        return {}; // nothing the computer does now can touch a puck in time

    CollisionWorld world;
    const Field field(m_scene);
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
    // The last tick of the plan as things stand that ends with a puck within a shot of
    // each computer's flipper: a firing from then on touches nothing and changes nothing.
    int lastShot[2] = {-1, -1};
    int next = 0;
    for (int tick = 0; tick <= HorizonTicks; ++tick) {
        if (next < DelayCount && FireDelays[next] == tick)
            at[next++].CopyFrom(now);
        for (std::uint32_t i = 0; i < now.puckCount; ++i) {
            for (int f = 0; f < 2; ++f) {
                if (!now.pucks[i].m_parked && NearPivot(now.pucks[i], -BoardLayout::FlipperPivotX,
                                                        PivotZ(ComputerFlippers[f]), ShotDistance))
                    lastShot[f] = tick;
            }
        }
        if (tick < HorizonTicks)
            StepRink(now, world);
    }

    // The best of waiting (a later firing, or none), and of firing each flipper now.
    float bestLater = now.Worth(field);
    float fireNow[2] = {};
    bool triedNow[2] = {};
    Rink plan;
    for (int f = 0; f < 2; ++f) {
        const int k = ComputerFlippers[f];
        for (int d = 0; d < DelayCount && FireDelays[d] < lastShot[f]; ++d) {
            // Firing a flipper on its rise changes nothing.
            if (at[d].flippers[k].IsFiring())
                continue;
            plan.CopyFrom(at[d]);
            plan.flippers[k].SetFiring(true);
            while (plan.ticks < HorizonTicks)
                StepRink(plan, world);
            const float worth = plan.Worth(field);
            if (d == 0) {
                fireNow[f] = worth;
                triedNow[f] = true;
            } else if (worth > bestLater) {
                bestLater = worth;
            }
        }
    }
    ExpertAdvice advice;
    for (int f = 0; f < 2; ++f) {
        if (!triedNow[f])
            continue;
        if (fireNow[f] > bestLater + DecisiveWorth)
            advice.fire |= 1u << f;
        else if (fireNow[f] < bestLater - DecisiveWorth)
            advice.hold |= 1u << f;
    }
    return advice;
}
