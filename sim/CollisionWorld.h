#pragma once

#include "Matrix4.h"
#include "Puck.h"
#include "Vector3.h"
#include "Vector4.h"

#include <cstdint>

class Flipper;
class SceneGeometry;

/// Finds and resolves every contact of a puck: the two side walls, the two goals, the four
/// flippers and the other pucks. Nothing carries over from one call to the next; every
/// effect lands on the pucks and the flippers. What each pass met is also returned: the
/// game awards a goal's point from it and tells the rest; the answer changes nothing.
class CollisionWorld {
public:
    /// What one board pass met.
    struct BoardContact {
        /// The puck touched a side wall and was mirrored off it.
        bool wall = false;
        /// The side (0 the computer, 1 the user) whose point the puck's goal made; -1 for
        /// no goal. The puck is parked; the point is the game's to award.
        int scorer = -1;
    };

    CollisionWorld();

    /// Goal test, then at most one side wall.
    BoardContact CollideWithBoard(const SceneGeometry& scene, Puck& puck);
    /// Tests the puck against the striking side edge and the tip edge of each flipper, in
    /// the order given: flippers 1 and 2 at +z, 3 and 4 (turned round) at -z. Returns the
    /// flippers that struck the puck: bit k for the k-th flipper given, from 0. `tested`
    /// leaves out the flippers whose bit it lacks, for a caller that knows the puck is
    /// out of their reach: a flipper out of reach changes nothing.
    unsigned CollideWithFlippers(Flipper& flipper1, Flipper& flipper2, Flipper& flipper3, Flipper& flipper4,
                                 Puck& puck, unsigned tested = 0xFu);
    /// Mirrors and pushes apart every touching pair among the first `count` pucks (at most
    /// four), parked ones included. Returns the pairs that touched, as PairBit bits.
    std::uint32_t CollidePucks(Puck* pucks, std::uint32_t count);
    /// The bit of the pair of pucks j and k (either order) in CollidePucks' answer.
    static constexpr std::uint32_t PairBit(std::uint32_t j, std::uint32_t k) {
        return j < k ? 1u << (j * MaxPucks + k) : 1u << (k * MaxPucks + j);
    }

    /// Distance, in three dimensions, from the puck's position to the segment a-b (w ignored).
    double SegmentDistance(const Puck& puck, const Vector4& a, const Vector4& b);
    /// Mirrors the puck's direction about the plane with normal `normal` (w ignored) and
    /// sets its spin direction; speed and position are left alone.
    void Reflect(Puck& puck, const Vector4& normal);

    /// Stroke rotation of one flipper into entries 0, 2, 8 and 10 of the rotation values;
    /// `mirrored` turns the other way (flippers 2 and 4).
    void SetFlipperRotation(bool mirrored, Flipper& flipper);
    /// Moves the outline to a flipper's pivot (x, z); the level stays y = -1.5.
    void SetFlipperTranslation(float x, float z);
    void LoadFlipperMatrices();
    /// Local flipper point or normal into the world: rotation, then translation.
    void PlaceOutlinePoint(Vector4& v);
    /// The same after the half turn of the flippers at -z.
    void PlaceTurnedOutlinePoint(Vector4& v);
    /// true when the flipper struck the puck.
    bool TestFlipper(Vector4& sideNormal, Vector4& sideBase, Vector4& sideTip, Vector4& tipNormal,
                     Vector4& tipLeft, Vector4& tipRight, bool& contact, Flipper& flipper, Puck& puck,
                     bool halfTurn);
    /// true when the flipper struck the puck, on its side edge, its tip or both.
    bool ResolveFlipperContact(float sideDistance, bool& contact, Flipper& flipper, Puck& puck,
                               const Vector4& sideNormal, float tipDistance, const Vector4& tipNormal);
    /// New speed and spin rate of a puck struck by a flipper.
    void ImpartFlipperHit(Flipper& flipper, Puck& puck);
    /// The outline points and the three normals back to their local values.
    void ResetOutline();

    /// Outline points in flipper space, w = 1.
    enum OutlinePoint { LeftBase, LeftTip, RightBase, RightTip, TipLeft, TipRight, OutlinePointCount };
    const Vector4& Outline(int point) const { return m_outline[point]; }
    const Vector4& LeftSideNormal() const { return m_leftSideNormal; }
    const Vector4& RightSideNormal() const { return m_rightSideNormal; }
    const Vector4& TipNormal() const { return m_tipNormal; }
    /// Distances of the last flipper tested, world units.
    float SideDistance() const { return m_sideDistance; }
    float TipDistance() const { return m_tipDistance; }
    const Matrix4& HalfTurn() const { return m_halfTurn; }

private:
    Vector4 m_leftSideNormal;
    Vector4 m_rightSideNormal;
    Vector4 m_tipNormal;
    Vector3 m_work; ///< the reflection's scaled normal
    Matrix4 m_translation;
    Matrix4 m_halfTurn; ///< just short of -180 degrees about y: -3.141 radians
    Matrix4 m_rotation;
    float m_translationValues[16] = {};
    float m_rotationValues[16] = {};
    float m_halfTurnValues[16] = {};
    float m_sideDistance = 0.0f;
    float m_tipDistance = 0.0f;
    Vector4 m_lowWallNormal;
    Vector4 m_highWallNormal;
    Vector4 m_lowWallStart;
    Vector4 m_lowWallEnd;
    Vector4 m_highWallStart;
    Vector4 m_highWallEnd;
    std::int32_t m_lowWallStartIndex = 0;
    std::int32_t m_lowWallEndIndex = 0;
    std::int32_t m_highWallStartIndex = 0;
    std::int32_t m_highWallEndIndex = 0;
    Vector4 m_outline[OutlinePointCount];
    bool m_contact[4] = {};

    /// The side normals of this pass in flipper space, taken from flippers 1 and 2 at the
    /// start of the pass, for the resets between flippers.
    Vector4 m_localLeftSideNormal;
    Vector4 m_localRightSideNormal;
    /// Snapshot of the positions at the start of the puck pass, for the four pucks there
    /// can be. Fixed storage, so a frame allocates nothing.
    Vector3 m_puckPositions[MaxPucks];
};
