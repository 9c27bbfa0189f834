#pragma once

#include "Vector4.h"

/// Sixteen floats stored row by row (entry 4r + c is row r, column c), acting on column
/// vectors: a translation sits in entries 3, 7 and 11 with entry 15 = 1.
class Matrix4 {
public:
    /// Copies 16 floats, entry k from element k (row by row).
    void Load(const float* values) {
        for (int k = 0; k < 16; ++k) {
            m_entries[k] = values[k];
        }
    }

    /// The running sum of each row stays in single precision, column 0 first, so the
    /// placed outline has the same bits on every machine.
    Vector4 Transform(const Vector4& v) const {
        const float in[4] = {v.x, v.y, v.z, v.w};
        float out[4];
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int c = 0; c < 4; ++c) {
                sum += m_entries[4 * r + c] * in[c];
            }
            out[r] = sum;
        }
        Vector4 result;
        result.x = out[0];
        result.y = out[1];
        result.z = out[2];
        result.w = out[3];
        return result;
    }

    float Entry(int index) const { return m_entries[index]; }

private:
    float m_entries[16] = {};
};
