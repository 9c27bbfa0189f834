#include "CollisionWorld.h"

#include "BoardLayout.h"
#include "Flipper.h"
#include "FlipperMass.h"
#include "Puck.h"
#include "SceneGeometry.h"
#include "Trig.h"

#include <cmath>

namespace {

/// Pucks touch when their centres are this close: twice a puck's radius.
constexpr double PuckContactDistance = 2.0 * PuckRadius;

void SetPoint(Vector4& v, float x, float y, float z) {
    v.x = x;
    v.y = y;
    v.z = z;
    v.w = 1.0f;
}

/// Components of board vertex `index`: 4 floats a vertex, x y z w.
float X(const float* vertices, std::uint32_t index) {
    return vertices[4 * index];
}
float Z(const float* vertices, std::uint32_t index) {
    return vertices[4 * index + 2];
}

void CopyPoint(Vector4& v, const float* vertices, std::uint32_t index) {
    v.x = X(vertices, index);
    v.y = vertices[4 * index + 1];
    v.z = Z(vertices, index);
}

} // namespace

CollisionWorld::CollisionWorld() {
    m_lowWallNormal.SetDirection(0.0, 0.0, 1.0);
    m_highWallNormal.SetDirection(0.0, 0.0, -1.0);

    // Translation to flipper 1's pivot at the pucks' level; x and z are rewritten for
    // each flipper, the level y = -1.5 never changes.
    m_translationValues[0] = 1.0f;
    m_translationValues[5] = 1.0f;
    m_translationValues[10] = 1.0f;
    m_translationValues[15] = 1.0f;
    m_translationValues[3] = BoardLayout::FlipperPivotX;
    m_translationValues[7] = BoardLayout::PlayLevel;
    m_translationValues[11] = BoardLayout::FlipperPivotZ;

    m_rotationValues[5] = 1.0f;
    m_rotationValues[15] = 1.0f;

    // The flippers at -z are drawn turned by -180 degrees; their outline is turned by
    // -3.141 radians, which falls just short of that and leaves them slightly askew.
    const float halfTurnCos = static_cast<float>(std::cos(-3.141));
    const float halfTurnSin = static_cast<float>(std::sin(-3.141));
    m_halfTurnValues[0] = halfTurnCos;
    m_halfTurnValues[2] = halfTurnSin;
    m_halfTurnValues[8] = -halfTurnSin;
    m_halfTurnValues[10] = halfTurnCos;
    m_halfTurnValues[5] = 1.0f;
    m_halfTurnValues[15] = 1.0f;

    ResetOutline();
    m_halfTurn.Load(m_halfTurnValues);
}

CollisionWorld::BoardContact CollisionWorld::CollideWithBoard(const SceneGeometry& scene, Puck& puck) {
    BoardContact met;
    const std::uint32_t count = scene.BoardVertexCount();
    // The wall and goal vertices are only defined for the 16-vertex strip; any other board
    // (a refused or missing file has none) has no walls or goals to read.
    if (count != BoardLayout::VertexCount) {
        return met;
    }
    using namespace BoardLayout;
    const float* vertices = scene.BoardVertices();
    m_lowWallStartIndex = LowWallStart;
    m_lowWallEndIndex = LowWallEnd;
    m_highWallStartIndex = HighWallStart;
    m_highWallEndIndex = HighWallEnd;
    CopyPoint(m_highWallStart, vertices, HighWallStart);
    CopyPoint(m_highWallEnd, vertices, HighWallEnd);
    CopyPoint(m_lowWallStart, vertices, LowWallStart);
    CopyPoint(m_lowWallEnd, vertices, LowWallEnd);

    const float goalHighZ = Z(vertices, GoalMouthHighSide);
    const float goalLowZ = Z(vertices, GoalMouthLowSide);
    const float lowGoalLineX = X(vertices, LowGoalLine);
    const float highGoalLineX = X(vertices, GoalMouthHighSide);

    // The centre must lie 1.5 inside both edges of the mouth for the puck to score.
    const float x = puck.m_x;
    const float z = puck.m_z;
    const float upper = z + 1.5f;
    const float lower = z - 1.5f;
    if (upper < goalHighZ && lower > goalLowZ) {
        if (x <= lowGoalLineX) {
            puck.m_parked = true;
            met.scorer = 1;
            return met;
        }
        if (x >= highGoalLineX) {
            puck.m_parked = true;
            met.scorer = 0;
            return met;
        }
    }

    // Only the wall on the puck's own side is worth a test.
    const float radius = puck.Radius();
    if (puck.m_z < -1.0f) {
        const float d = static_cast<float>(SegmentDistance(puck, m_lowWallStart, m_lowWallEnd));
        if (radius >= d) {
            Reflect(puck, m_lowWallNormal);
            puck.m_z = puck.m_z + (radius - d);
            met.wall = true;
        }
    } else if (puck.m_z > 1.0f) {
        const float d = static_cast<float>(SegmentDistance(puck, m_highWallStart, m_highWallEnd));
        if (radius >= d) {
            Reflect(puck, m_highWallNormal);
            puck.m_z = puck.m_z - (radius - d);
            met.wall = true;
        }
    }
    return met;
}

unsigned CollisionWorld::CollideWithFlippers(Flipper& flipper1, Flipper& flipper2, Flipper& flipper3,
                                             Flipper& flipper4, Puck& puck, unsigned tested) {
    // All four flippers share one shape: the left face's normal comes from flipper 1 and
    // the right face's is flipper 2's left one mirrored in x.
    const Vector3& left = flipper1.Normal(0);
    const Vector3& right = flipper2.Normal(0);
    m_localLeftSideNormal.SetDirection(left.x, left.y, left.z);
    m_localRightSideNormal.SetDirection(-right.x, right.y, right.z);
    m_leftSideNormal = m_localLeftSideNormal;
    m_rightSideNormal = m_localRightSideNormal;

    // Each flipper is tested on the side edge that leads its swing toward the middle.
    struct Placement {
        Flipper* flipper;
        bool mirrored;
        float x;
        float z;
        bool left;
        bool halfTurn;
    };
    const float x = BoardLayout::FlipperPivotX;
    const float z = BoardLayout::FlipperPivotZ;
    const Placement placements[4] = {
        {&flipper1, false, x, z, true, false},
        {&flipper2, true, -x, z, false, false},
        {&flipper3, false, -x, -z, true, true},
        {&flipper4, true, x, -z, false, true},
    };
    unsigned struck = 0;
    for (int i = 0; i < 4; ++i) {
        if ((tested & (1u << i)) == 0)
            continue;
        const Placement& p = placements[i];
        SetFlipperRotation(p.mirrored, *p.flipper);
        SetFlipperTranslation(p.x, p.z);
        LoadFlipperMatrices();
        bool hit = false;
        if (p.left) {
            hit = TestFlipper(m_leftSideNormal, m_outline[LeftBase], m_outline[LeftTip], m_tipNormal,
                              m_outline[TipLeft], m_outline[TipRight], m_contact[i], *p.flipper, puck,
                              p.halfTurn);
        } else {
            hit = TestFlipper(m_rightSideNormal, m_outline[RightBase], m_outline[RightTip], m_tipNormal,
                              m_outline[TipLeft], m_outline[TipRight], m_contact[i], *p.flipper, puck,
                              p.halfTurn);
        }
        if (hit) {
            struck |= 1u << i;
        }
        ResetOutline();
    }
    return struck;
}

std::uint32_t CollisionWorld::CollidePucks(Puck* pucks, std::uint32_t count) {
    if (count > MaxPucks) {
        count = MaxPucks;
    }
    // Every pair is tested on the positions from the start of the pass, so the pushes
    // made along the way do not change which pairs touch.
    for (std::uint32_t i = 0; i < count; ++i) {
        m_puckPositions[i] = pucks[i].Position();
    }
    // Each touching pair is met twice, as (j, k) and as (k, j): the second visit mirrors
    // the directions back and pushes by the same amount again with the roles exchanged.
    std::uint32_t touching = 0;
    for (std::uint32_t j = 0; j < count; ++j) {
        for (std::uint32_t k = 0; k < count; ++k) {
            if (k == j) {
                continue;
            }
            const double dist = (m_puckPositions[k] - m_puckPositions[j]).Length();
            if (dist > PuckContactDistance) {
                continue;
            }
            touching |= PairBit(j, k);
            Puck& a = pucks[j];
            Puck& b = pucks[k];
            Vector4 aDirection;
            Vector4 bDirection;
            aDirection.SetDirection(a.Direction().x, a.Direction().y, a.Direction().z);
            bDirection.SetDirection(b.Direction().x, b.Direction().y, b.Direction().z);
            Reflect(a, bDirection);
            Reflect(b, aDirection);

            // Half the overlap each way, along both axes.
            const float h = static_cast<float>((PuckContactDistance - dist) / 2.0);
            if (a.m_x < 0.0f) {
                a.m_x -= h;
                b.m_x += h;
            } else {
                a.m_x += h;
                b.m_x -= h;
            }
            if (b.m_z < 0.0f) {
                a.m_z -= h;
                b.m_z += h;
            } else {
                a.m_z += h;
                b.m_z -= h;
            }
        }
    }
    return touching;
}

double CollisionWorld::SegmentDistance(const Puck& puck, const Vector4& a, const Vector4& b) {
    const Vector3 p = puck.Position();
    const Vector3 bv(b.x, b.y, b.z);
    const Vector3 ab(a.x - b.x, a.y - b.y, a.z - b.z);
    // Parameter of the closest point, from b (0) to a (1), held as a float.
    float t = static_cast<float>(Vector3::Dot(ab, p - bv) / Vector3::Dot(ab, ab));
    if (t < 0.0f) {
        t = 0.0f;
    }
    if (t > 1.0f) {
        t = 1.0f;
    }
    return (p - (bv + ab * t)).Length();
}

void CollisionWorld::Reflect(Puck& puck, const Vector4& normal) {
    const Vector3 n(normal.x, normal.y, normal.z);
    const Vector3 v = puck.Direction();
    const double d = Vector3::Dot(v, n);
    m_work = n * d;
    m_work = m_work * 2.0;
    Vector3 r = v - m_work;
    r.Normalise();
    puck.SetDirections(r);

    // The spin direction is mirrored again about the scaled normal 2 (v . n) n rather than
    // the unit one: a head-on hit ends with the old direction, a glancing one does not.
    const double d2 = Vector3::Dot(r, m_work);
    Vector3 m2 = m_work * d2;
    m2 = m2 * 2.0;
    Vector3 s = r - m2;
    s.Normalise();
    puck.SetSpinDirection(s);
}

void CollisionWorld::SetFlipperRotation(bool mirrored, Flipper& flipper) {
    float a = flipper.Angle() * 3.141f / 180.0f;
    if (mirrored) {
        a = -a;
    }
    const float c = CosF(a);
    const float s = SinF(a);
    m_rotationValues[0] = c;
    m_rotationValues[2] = s;
    m_rotationValues[8] = -s;
    m_rotationValues[10] = c;
}

void CollisionWorld::SetFlipperTranslation(float x, float z) {
    m_translationValues[3] = x;
    m_translationValues[11] = z;
}

void CollisionWorld::LoadFlipperMatrices() {
    m_rotation.Load(m_rotationValues);
    m_translation.Load(m_translationValues);
}

void CollisionWorld::PlaceOutlinePoint(Vector4& v) {
    v = m_rotation.Transform(v);
    v = m_translation.Transform(v);
}

void CollisionWorld::PlaceTurnedOutlinePoint(Vector4& v) {
    v = m_halfTurn.Transform(v);
    PlaceOutlinePoint(v);
}

bool CollisionWorld::TestFlipper(Vector4& sideNormal, Vector4& sideBase, Vector4& sideTip, Vector4& tipNormal,
                                 Vector4& tipLeft, Vector4& tipRight, bool& contact, Flipper& flipper,
                                 Puck& puck, bool halfTurn) {
    // Normals have w = 0, so they turn with the flipper but are not moved.
    Vector4* placed[6] = {&sideNormal, &sideBase, &sideTip, &tipNormal, &tipLeft, &tipRight};
    for (Vector4* v : placed) {
        if (halfTurn) {
            PlaceTurnedOutlinePoint(*v);
        } else {
            PlaceOutlinePoint(*v);
        }
    }
    // Both distances are taken before either response, so a corner hit gets both.
    m_sideDistance = static_cast<float>(SegmentDistance(puck, sideBase, sideTip));
    m_tipDistance = static_cast<float>(SegmentDistance(puck, tipLeft, tipRight));
    return ResolveFlipperContact(m_sideDistance, contact, flipper, puck, sideNormal, m_tipDistance,
                                 tipNormal);
}

bool CollisionWorld::ResolveFlipperContact(float sideDistance, bool& contact, Flipper& flipper, Puck& puck,
                                           const Vector4& sideNormal, float tipDistance,
                                           const Vector4& tipNormal) {
    // A touch ends the upstroke; the puck is not pushed out, so one still overlapping next
    // frame is struck and mirrored again. The hit is worked out before the mirroring.
    const float radius = puck.Radius();
    bool struck = false;
    auto respond = [&](float distance, const Vector4& normal) {
        if (radius >= distance) {
            struck = true;
            contact = true;
            flipper.SetFiring(false);
            flipper.SetReturning(true);
            ImpartFlipperHit(flipper, puck);
        }
        if (contact) {
            contact = false;
            Reflect(puck, normal);
        }
    };
    // The side edge first, so a corner hit is mirrored about the side, then the tip.
    respond(sideDistance, sideNormal);
    respond(tipDistance, tipNormal);
    return struck;
}

void CollisionWorld::ImpartFlipperHit(Flipper& flipper, Puck& puck) {
    // s = (v M + u G) - u G / M, every step in float: with M = 2 and G = 3 a hit doubles
    // the puck's speed and adds one and a half times the flipper's velocity.
    const float u = flipper.Velocity();
    const float g = FlipperMass;
    const float v = puck.Speed();
    const float m = puck.Mass();
    const float pushed = v * m + u * g;
    const float speed = pushed - (u * g) / m;
    puck.SetSpeed(speed);

    // A puck struck while at rest has no momentum to divide by; its spin is left as it was.
    const float momentum = puck.LastSpeed() * m;
    if (momentum == 0.0f) {
        return;
    }
    const double twist = Vector3::Dot(puck.SpinDirection(), puck.Direction());
    puck.SetSpinRate(static_cast<float>(puck.SpinRate() + twist / momentum));
}

void CollisionWorld::ResetOutline() {
    // The bar's top edges: both sides, and the tip across.
    SetPoint(m_outline[LeftBase], -Flipper::PivotRadius, 0.0f, 0.0f);
    SetPoint(m_outline[LeftTip], -Flipper::TipRadius, 0.0f, -Flipper::Length);
    SetPoint(m_outline[RightBase], Flipper::PivotRadius, 0.0f, 0.0f);
    SetPoint(m_outline[RightTip], Flipper::TipRadius, 0.0f, -Flipper::Length);
    SetPoint(m_outline[TipLeft], -Flipper::TipRadius, 0.0f, -Flipper::Length);
    SetPoint(m_outline[TipRight], Flipper::TipRadius, 0.0f, -Flipper::Length);
    m_tipNormal.SetDirection(0.0, 0.0, -1.0);
    m_leftSideNormal = m_localLeftSideNormal;
    m_rightSideNormal = m_localRightSideNormal;
}
