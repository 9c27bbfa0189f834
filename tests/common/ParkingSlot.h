#pragma once

#include "Puck.h"

/// Starts the pucks' shared parking slot at 20, where the game starts it, for one test,
/// and puts back what it was afterwards, so goals scored in one test move no puck of the
/// next.
class ParkingSlotAtStart {
public:
    ParkingSlotAtStart() : m_saved(s_parkingSlot) { s_parkingSlot = 20.0f; }
    ~ParkingSlotAtStart() { s_parkingSlot = m_saved; }
    ParkingSlotAtStart(const ParkingSlotAtStart&) = delete;
    ParkingSlotAtStart& operator=(const ParkingSlotAtStart&) = delete;

private:
    float m_saved;
};
