#pragma once

#include <cmath>

/// A position or direction in the scene, in double precision: puck directions, flipper
/// corner normals and every intermediate of the collision tests. Units are world units
/// for positions; directions are usually unit length.
class Vector3 {
public:
    double x = 0.0;
    double y = 0.0; ///< up, when the vector is a position or direction in the scene
    double z = 0.0;

    Vector3() = default;
    Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    Vector3& Set(double x_, double y_, double z_) {
        x = x_;
        y = y_;
        z = z_;
        return *this;
    }
    void Zero() { Set(0.0, 0.0, 0.0); }

    Vector3 operator-(const Vector3& b) const { return Vector3(x - b.x, y - b.y, z - b.z); }
    Vector3 operator+(const Vector3& b) const { return Vector3(x + b.x, y + b.y, z + b.z); }
    Vector3 operator*(double s) const { return Vector3(x * s, y * s, z * s); }
    Vector3& operator/=(double s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    /// Summed x, then y, then z, so the rounding is the same wherever it is used.
    static double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    double LengthSquared() const { return x * x + y * y + z * z; }
    double Length() const { return std::sqrt(LengthSquared()); }

    /// Scales to unit length. The zero vector stays zero instead of turning into NaNs,
    /// so a puck with no direction simply does not move.
    void Normalise() {
        const double length = Length();
        if (length == 0.0) {
            Zero();
            return;
        }
        *this /= length;
    }

    /// Sets this vector to a x b (right-handed).
    void Cross(const Vector3& a, const Vector3& b) {
        Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
};
