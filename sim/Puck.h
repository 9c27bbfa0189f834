#pragma once

#include <cstdint>

#include "Vector3.h"

/// Pucks the game owns, and so the most that can be in play at once.
constexpr std::uint32_t MaxPucks = 4;

/// A puck's measures, world units: the radius of its disc, and its thickness, which hangs
/// below its upper face.
constexpr float PuckRadius = 1.0f;
constexpr float PuckHeight = 1.0f;

/// The step a frame where friction balances (Puck::Update): above it a puck speeds up
/// until it is held to a radius a frame; below it a puck slows, turns and drifts back
/// against its direction at this step.
constexpr float PuckBalanceStep = 0.10813f;

/// One disc sliding on the board, of radius PuckRadius and PuckHeight thick, its upper face at y = -1.5. It
/// moves by a fixed step per frame along its direction; friction changes the step every frame.
class Puck {
public:
    float m_x = 0.0f;      ///< x of the centre, world units
    float m_z = 0.0f;      ///< z of the centre, world units
    float m_y = -1.5f;     ///< height of the upper face; never changes
    bool m_parked = false; ///< in a goal and off the table

    Puck();
    Puck(const Puck&) = delete;
    /// Takes every field of `other`, so this puck moves on as that one would: the
    /// computer's look-ahead plays on such copies. A puck is never copied by accident.
    void CopyFrom(const Puck& other) { *this = other; }

    /// One tick: park, or move, spin and apply friction. The puck is seen where the move
    /// leaves it, before any collision of the same tick moves it on. `parkingSlot` is the
    /// next free parking point (x = z = it) that all of a game's pucks share; a parked
    /// puck takes it and moves it one further along.
    void Update(float& parkingSlot);

    void SetStart(float x, float z);
    /// Back on the table at the start; step, spin and directions are kept.
    void ReturnToStart();
    void ResetDirection();

    /// Speed in units per time step; the step becomes speed * time step.
    void SetSpeed(float speed);
    /// Recomputes the speed from the step, stores it and returns it.
    float Speed();
    /// The speed as last stored by Speed, without recomputing it.
    float LastSpeed() const { return m_speed; }
    /// Refreshes the speed, then stores and returns speed / time step.
    float Acceleration();
    /// Spin in degrees per time step.
    float SpinRate() const { return m_spinStep / m_timeStep; }
    void SetSpinRate(float rate);

    float Mass() const { return m_mass; }
    float Radius() const { return m_radius; }
    /// The centre of the upper face, widened to double.
    Vector3 Position() const { return Vector3(m_x, m_y, m_z); }

    Vector3& Direction() { return m_direction; }
    const Vector3& Direction() const { return m_direction; }
    Vector3& SpinDirection() { return m_spinDirection; }
    const Vector3& SpinDirection() const { return m_spinDirection; }
    /// A bounce sets both directions to the new direction of motion.
    void SetDirections(const Vector3& direction);
    void SetSpinDirection(const Vector3& direction);

    /// Signed distance moved per frame, world units (0.01 at start).
    float Step() const { return m_step; }
    /// Spin per frame, degrees (1.0 at start).
    float SpinStep() const { return m_spinStep; }
    /// Drawn turn about the vertical axis, degrees.
    float SpinAngle() const { return m_spinAngle; }
    /// The acceleration as last stored by Acceleration.
    float LastAcceleration() const { return m_acceleration; }
    float TimeStep() const { return m_timeStep; }
    float Height() const { return m_height; }
    float StartX() const { return m_startX; }
    float StartZ() const { return m_startZ; }

private:
    Puck& operator=(const Puck&) = default;

    /// The friction rule can run away above PuckBalanceStep and repeated flipper hits
    /// double the speed every frame; one radius per frame is the most a step may hold.
    float ClampStep(float step) const;

    float m_speed = 0.1f;    ///< last computed speed, units per time step
    float m_timeStep = 0.1f; ///< time one frame stands for in the formulas
    float m_step = 0.01f;
    float m_mass = 2.0f;
    float m_acceleration = 0.0f;
    Vector3 m_direction;     ///< direction of motion, normalised before each move
    Vector3 m_spinDirection; ///< its x scales the drawn spin
    float m_spinAngle = 1.0f;
    float m_startX = 0.0f;
    float m_startZ = 0.0f;
    float m_spinStep = 1.0f;
    float m_radius = PuckRadius;
    float m_height = PuckHeight; ///< thickness, hanging below m_y
};
