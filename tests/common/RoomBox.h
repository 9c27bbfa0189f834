#pragma once

#include <cmath>
#include <cstdint>

#include "SceneGeometry.h"

/// The box the room's quads span, from the room data the game read: every puck in
/// play must stay inside it, and the room must hold the table, the lights and the
/// camera.
struct RoomBox {
    float low[3] = {INFINITY, INFINITY, INFINITY};
    float high[3] = {-INFINITY, -INFINITY, -INFINITY};

    explicit RoomBox(const SceneGeometry& scene) {
        const float* v = scene.RoomVertices();
        for (std::uint32_t i = 0; i < scene.RoomVertexCount(); ++i)
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::fmin(low[axis], v[i * 4 + axis]);
                high[axis] = std::fmax(high[axis], v[i * 4 + axis]);
            }
    }

    bool Contains(double x, double y, double z) const {
        return x >= low[0] && x <= high[0] && y >= low[1] && y <= high[1] && z >= low[2] && z <= high[2];
    }
};
