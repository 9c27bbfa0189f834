#include "Puck.h"

Puck::Puck() {
    ResetDirection();
}

void Puck::Update(float& parkingSlot) {
    if (m_parked) {
        // Far beyond the walls and flippers, and one further along for each parked puck
        // so no two of them share a point.
        m_x = parkingSlot;
        m_z = parkingSlot;
        parkingSlot = parkingSlot + 1.0f;
        return;
    }

    // Friction, from the values at the start of the frame. With v = step / time step this
    // comes to step' = step - 0.38 * dt^2 + 0.65 * step^2 / mass, and the spin step
    // changes by exactly the same amount:
    //   A / mass * dt^2 = step, W / mass * dt^2 = 0.38 dt^2, -D / mass * dt^2 = 0.65 step^2 / mass.
    // Fixed steps at +-PuckBalanceStep: the negative one attracts, so a slow or resting
    // puck ends up sliding backwards at that step.
    const float a = Acceleration() * m_mass;
    const float w = 0.38f * m_mass;
    const float d = Speed() * (Speed() * 0.65f) * (-1.0f);
    const float nextStep = (((a - w - d) / m_mass) * m_timeStep) * m_timeStep;
    const float g = (SpinRate() / m_timeStep) * m_mass;
    const float nextSpinStep = (((g - w - d) / m_mass) * m_timeStep) * m_timeStep;

    m_direction.Normalise();
    // The move is summed in double with the direction and rounded once into the position.
    m_x = static_cast<float>(m_x + m_direction.x * m_step);
    m_z = static_cast<float>(m_z + m_direction.z * m_step);
    m_spinAngle = m_spinAngle + m_step;
    m_spinAngle = m_spinAngle + SpinRate() * static_cast<float>(m_spinDirection.x);

    // Held to one radius a frame: above +PuckBalanceStep the rule grows every frame until it
    // overflows.
    m_step = ClampStep(nextStep);
    m_spinStep = nextSpinStep;
}

void Puck::SetStart(float x, float z) {
    m_startX = x;
    m_x = x;
    m_startZ = z;
    m_z = z;
}

void Puck::ReturnToStart() {
    m_parked = false;
    m_x = m_startX;
    m_z = m_startZ;
}

void Puck::ResetDirection() {
    // The float 0.1 widened to double, not the double 0.1.
    m_direction.Set(-0.1f, 0.0, 0.1f);
    m_spinDirection.Set(-0.1f, 0.0, 0.0);
}

void Puck::SetSpeed(float speed) {
    // Held to one radius a frame: a puck struck every frame has its speed doubled each time.
    m_step = ClampStep(speed * m_timeStep);
}

float Puck::Speed() {
    m_speed = m_step / m_timeStep;
    return m_speed;
}

float Puck::Acceleration() {
    Speed();
    m_acceleration = m_speed / m_timeStep;
    return m_acceleration;
}

void Puck::SetSpinRate(float rate) {
    m_spinStep = rate * m_timeStep;
}

void Puck::SetDirections(const Vector3& direction) {
    m_direction = direction;
    m_spinDirection = direction;
}

void Puck::SetSpinDirection(const Vector3& direction) {
    m_spinDirection = direction;
}

float Puck::ClampStep(float step) const {
    if (step > m_radius) {
        return m_radius;
    }
    if (step < -m_radius) {
        return -m_radius;
    }
    return step;
}
