#pragma once

/// A single-precision point (w = 1) or direction (w = 0). The collision world places the
/// flipper outline with these, so a translation moves points and leaves normals alone.
class Vector4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    /// A direction: the components rounded to float, w = 0.
    void SetDirection(double x_, double y_, double z_) {
        x = static_cast<float>(x_);
        y = static_cast<float>(y_);
        z = static_cast<float>(z_);
        w = 0.0f;
    }
};
