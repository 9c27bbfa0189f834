// The events a tick reports, as a listener hears them: a contact once when it starts,
// a pair of pucks once, parked pucks never, a goal with its side and a win when a score
// becomes 5, a stroke when it starts; and nothing while paused.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BoardLayout.h"
#include "GameFixture.h"
#include "GameSetup.h"

namespace {

using Kind = GameEvent::Kind;

/// One event as heard, with the tick (from 1) that reported it.
struct Heard {
    int tick;
    Kind kind;
    int puck = -1;
    int otherPuck = -1;
    int flipper = -1;
    int side = -1;
};

bool operator==(const Heard& a, const Heard& b) {
    return a.tick == b.tick && a.kind == b.kind && a.puck == b.puck && a.otherPuck == b.otherPuck &&
           a.flipper == b.flipper && a.side == b.side;
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Stroke:
        return "Stroke";
    case Kind::Strike:
        return "Strike";
    case Kind::Wall:
        return "Wall";
    case Kind::Pucks:
        return "Pucks";
    case Kind::Goal:
        return "Goal";
    case Kind::Win:
        return "Win";
    }
    return "?";
}

void PrintTo(const Heard& h, std::ostream* out) {
    *out << "{tick " << h.tick << " " << KindName(h.kind) << " puck " << h.puck << " other " << h.otherPuck
         << " flipper " << h.flipper << " side " << h.side << "}";
}

class Events : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        Key('B');
    }

    /// Puts a puck in play at (x, z), moving along (dx, dz) by `step` a tick.
    void Place(std::uint32_t index, float x, float z, double dx, double dz, float step) {
        Puck& p = GameSetup(*game).Pucks()[index];
        p.m_parked = false;
        p.m_x = x;
        p.m_z = z;
        p.SetDirections(Vector3(dx, 0.0, dz));
        p.SetSpeed(step / p.TimeStep());
        if (game->PuckCount() < index + 1)
            GameSetup(*game).PuckCount() = index + 1;
    }

    // The cases' functions reach these from outside the fixture.
    using GameFixture::game;
    using GameFixture::Key;
    /// For a case's checks between ticks.
    float lastStep = 0.0f;
};

/// Where an event is placed along the board: a stroke at its flipper's end (the
/// user's at +x), a goal beyond the line of the end it went in at, a win in the middle,
/// and a contact where its pucks are as the tick ends, within the step they took since.
void ExpectPlaced(const GameEvent& e, const Game& game) {
    const float ownEnd = e.side == 1 ? 1.0f : -1.0f;
    const Puck* pucks = game.Pucks();
    switch (e.kind) {
    case Kind::Stroke:
        EXPECT_EQ(e.x, ownEnd * BoardLayout::FlipperPivotX);
        break;
    case Kind::Goal:
        EXPECT_GE(-ownEnd * e.x, BoardLayout::GoalLineX) << "the scorer's goal is at the other end";
        [[fallthrough]];
    case Kind::Strike:
    case Kind::Wall:
        EXPECT_NEAR(e.x, pucks[e.puck].m_x, 1.0f);
        break;
    case Kind::Pucks:
        EXPECT_NEAR(e.x, 0.5f * (pucks[e.puck].m_x + pucks[e.otherPuck].m_x), 1.0f);
        break;
    case Kind::Win:
        EXPECT_EQ(e.x, 0.0f);
        break;
    }
}

/// One scene and what must be heard from it.
struct Case {
    const char* name;
    /// Sets the scene up after B.
    std::function<void(Events&)> setUp;
    int ticks;
    /// Called after each tick with its number: input between ticks, and checks that
    /// the scene does what it is meant to.
    std::function<void(Events&, int)> between;
    std::vector<Heard> expected;
    /// The first event's strength, worked out by hand; negative to leave it.
    float firstStrength = -1.0f;
};

double PoseDistance(const TickView& view, int a, int b) {
    const double dx = view.pucks[a].x - view.pucks[b].x;
    const double dz = view.pucks[a].z - view.pucks[b].z;
    return std::sqrt(dx * dx + dz * dz);
}

// Friction from a step s (mass 2, time step 0.1): s' = s - 0.0038 + 0.325 s^2 when the
// puck moves forward, so a step of 0.1 becomes 0.09945 (speed 0.9945), 0.05 becomes
// 0.0470125 and 0 becomes -0.0038. A flipper at the start strength (velocity 0.1,
// mass 3) strikes a puck of speed v to 2 v + 0.15.
const Case Cases[] = {
    {"AWallBounceIsHeardOnce",
     [](Events& e) { e.Place(0, 0.0f, 3.95f, 0.0, 1.0, 0.1f); },
     10,
     nullptr,
     {{1, Kind::Wall, 0}},
     0.9945f},
    {"APuckSlidingAlongAWallIsHeardOnce",
     [](Events& e) { e.Place(0, -1.0f, 4.0f, 1.0, 0.0, 0.1f); },
     15,
     // Its centre stays 1 from the wall at z = 5, a radius: it touches every tick.
     [](Events& e, int) { ASSERT_EQ(e.game->Pucks()[0].m_z, 4.0f); },
     {{1, Kind::Wall, 0}}},
    {"APuckRestingOnAFlipperIsHeardOnce",
     // 0.93 from flipper 1's edge (4, 4.5)-(4.25, 1.75), at rest.
     [](Events& e) { e.Place(0, 3.2f, 3.0f, 0.0, 1.0, 0.0f); },
     6,
     // Struck again every tick: friction alone would shrink a step below 0.108.
     [](Events& e, int t) {
         const float step = e.game->Pucks()[0].Step();
         if (t > 1) {
             ASSERT_GT(step, e.lastStep) << "tick " << t;
         }
         e.lastStep = step;
     },
     {{1, Kind::Strike, 0, -1, 0, 1}},
     // v = -0.038 after friction: 2 v + 0.15.
     0.074f},
    {"APairIsHeardOnceWhileItTouches",
     [](Events& e) {
         e.Place(0, 0.0f, -0.95f, 0.0, 1.0, 0.05f);
         e.Place(1, 0.0f, 0.95f, 0.0, -1.0, 0.05f);
     },
     8,
     [](Events& e, int t) {
         if (t <= 3) {
             ASSERT_LT(PoseDistance(e.game->View(), 0, 1), 2.0) << "tick " << t;
         }
     },
     {{1, Kind::Pucks, 0, 1}},
     2 * 0.470125f},
    {"ParkedPucksAreSilent",
     [](Events& e) {
         GameSetup(*e.game).PuckCount() = 3;
         for (int i = 0; i < 3; ++i)
             GameSetup(*e.game).Pucks()[i].m_parked = true;
     },
     10,
     // Parking points one apart along the diagonal: 1.41 apart, touching.
     [](Events& e, int) { ASSERT_LT(PoseDistance(e.game->View(), 0, 1), 2.0); },
     {}},
    {"AGoalAndTheFifthPoint",
     [](Events& e) {
         for (int i = 0; i < 4; ++i)
             GameSetup(*e.game).Players()[1].AddPoint();
         e.Place(0, -5.45f, 0.0f, -1.0, 0.0, 0.1f);
     },
     5,
     nullptr,
     {{1, Kind::Goal, 0, -1, -1, 1}, {1, Kind::Win, -1, -1, -1, 1}},
     0.9945f},
    {"AGoalPastFiveIsNoWin",
     [](Events& e) {
         for (int i = 0; i < 5; ++i)
             GameSetup(*e.game).Players()[0].AddPoint();
         e.Place(0, 5.45f, 0.0f, 1.0, 0.0, 0.1f);
     },
     5,
     nullptr,
     {{1, Kind::Goal, 0, -1, -1, 0}}},
    {"ClearedAndSetAgainWinnerFlagsAreSilentAWinAfterRIsHeard",
     [](Events& e) {
         e.Key('M');
         for (int i = 0; i < 5; ++i)
             GameSetup(*e.game).Players()[1].AddPoint();
     },
     12,
     [](Events& e, int t) {
         if (t == 2)
             e.Key('P');
         if (t == 4)
             e.Key('M');
         if (t == 6) {
             e.Key('R');
             for (int i = 0; i < 4; ++i)
                 GameSetup(*e.game).Players()[1].AddPoint();
             e.Place(0, -5.45f, 0.0f, -1.0, 0.0, 0.1f);
         }
     },
     {{7, Kind::Goal, 0, -1, -1, 1}, {7, Kind::Win, -1, -1, -1, 1}}},
    {"AStrokeIsHeardWhenItStartsOrStartsAgain",
     [](Events& e) {
         e.Key('M');
         e.game->OnMouseButton(0, true);
     },
     40,
     [](Events& e, int t) {
         // At 3 still rising: no new stroke. At 30 on the way back (3 degrees a tick,
         // turned at 75 in tick 26): it rises again.
         if (t == 3 || t == 30)
             e.game->OnMouseButton(0, true);
     },
     {{1, Kind::Stroke, -1, -1, 0, 1}, {31, Kind::Stroke, -1, -1, 0, 1}},
     3.0f},
    {"TheComputersStrokeIsHeardTheTickAfterItFires",
     [](Events& e) { e.Place(0, -2.5f, 2.5f, 0.0, 1.0, 0.0f); },
     2,
     nullptr,
     {{2, Kind::Stroke, -1, -1, 1, 0}}},
    {"PausedTicksAreSilent",
     [](Events& e) {
         e.Key('M');
         e.Key('3');
         e.Key(' ');
     },
     5,
     [](Events& e, int t) {
         if (t == 3)
             e.Key(' ');
     },
     {{4, Kind::Stroke, -1, -1, 0, 1}}},
};

TEST_F(Events, EveryCase) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp(*this);
        std::vector<Heard> heard;
        int firstTick = 0;
        float first = 0.0f;
        for (int t = 1; t <= c.ticks; ++t) {
            game->Tick();
            for (const GameEvent& e : game->Events()) {
                if (heard.empty()) {
                    firstTick = t;
                    first = e.strength;
                }
                heard.push_back({t, e.kind, e.puck, e.otherPuck, e.flipper, e.side});
                ExpectPlaced(e, *game);
            }
            if (c.between)
                c.between(*this, t);
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(heard, c.expected);
        if (c.firstStrength >= 0.0f && firstTick > 0) {
            EXPECT_NEAR(first, c.firstStrength, 1e-4f);
        }
    }
}

} // namespace
