#pragma once

#include "Vector3.h"

/// One of the four bats at the board's corners: a tapered bar with rounded ends that turns
/// about a vertical axis through its pivot. In its own frame the pivot is the origin, the
/// bar points along -z to its tip at z = -Length, is twice PivotRadius wide at the pivot
/// and twice TipRadius at the tip, its top face at y = 0 and its bottom at y = -Height.
class Flipper {
public:
    /// The bar's measures, world units; the collision world tests the same outline that
    /// the renderer draws. Half the bar's width at the pivot, and the radius of the round
    /// pivot end.
    static constexpr float PivotRadius = 0.5f;
    /// Half the bar's width at the tip, and the radius of the round tip end.
    static constexpr float TipRadius = 0.25f;
    /// From the pivot to the tip, along -z.
    static constexpr float Length = 2.75f;
    /// From the top face down to the bottom one.
    static constexpr float Height = 1.0f;

    /// Sets the corners and their normals.
    Flipper();
    Flipper(const Flipper&) = delete;
    /// Takes every field of `other`, so this flipper swings on as that one would: the
    /// computer's look-ahead plays on such copies. A flipper is never copied by accident.
    void CopyFrom(const Flipper& other) { *this = other; }

    /// Fills the corner normals from the corners: entries 0-3 the left side face's,
    /// 4-7 the top face's.
    void ComputeNormals();

    void SetFiring(bool firing) { m_firing = firing; }
    /// Starts an upstroke, whatever the flipper was doing.
    void Fire() { SetFiring(true); }
    bool IsFiring() const { return m_firing; }
    void SetReturning(bool returning) { m_returning = returning; }
    bool IsReturning() const { return m_returning; }

    /// Stroke angle, degrees about the vertical axis through the pivot.
    void SetAngle(const float& angle) { m_angle = angle; }
    float& Angle() { return m_angle; }
    float Angle() const { return m_angle; }
    /// Fixed turn about the same axis, degrees (-180 for the flippers at negative z).
    void SetYaw(float yaw) { m_yaw = yaw; }
    float Yaw() const { return m_yaw; }
    /// Pivot in the world; y is the bar's top face.
    void SetPosition(float x, float y, float z) {
        m_x = x;
        m_y = y;
        m_z = z;
    }
    float X() const { return m_x; }
    float Y() const { return m_y; }
    float Z() const { return m_z; }

    /// One key press: 0.001 stronger, up to 0.1.
    void StrengthUp();
    /// One key press: 0.001 weaker, down to 0.01.
    void StrengthDown();
    float Strength() const { return m_strength; }
    /// strength / dt / dt: 1.0 at the start strength, 10 at the highest. Times the flipper
    /// mass it is both the force shown and the stroke's step in degrees per frame.
    float Force() const { return m_strength / m_timeStep / m_timeStep; }
    /// strength / dt: 0.1 at the start strength. Sets how hard the flipper hits a puck.
    float Velocity() const { return m_strength / m_timeStep; }
    float TimeStep() const { return m_timeStep; }

    /// Corner normal `index` (0-7); not unit length, about 0.9959 long.
    const Vector3& Normal(int index) const { return m_normals[index]; }
    const Vector3* Normals() const { return m_normals; }
    /// Corner point `index` (0-7) of the bar, flipper frame.
    const Vector3& Corner(int index) const { return m_corners[index]; }
    const Vector3* Corners() const { return m_corners; }

private:
    Flipper& operator=(const Flipper&) = default;

    Vector3 m_normals[8];
    Vector3 m_corners[8];
    float m_timeStep = 0.1f;
    float m_strength = 0.01f;
    bool m_firing = false;
    bool m_returning = false;
    float m_angle = 0.0f;
    float m_yaw = 0.0f;
    float m_x = 0.0f;
    float m_y = -1.5f;
    float m_z = 0.0f;
};
