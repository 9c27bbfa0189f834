#include "Matrix4.h"
#include "Trig.h"
#include "Vector3.h"
#include "Vector4.h"

#include <gtest/gtest.h>

namespace {

void ExpectVector(const Vector3& v, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

void ExpectVector(const Vector4& v, float x, float y, float z, float w, float tolerance = 1e-6f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
    EXPECT_NEAR(v.w, w, tolerance);
}

Vector4 Point(float x, float y, float z, float w) {
    Vector4 v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.w = w;
    return v;
}

TEST(Vector3Test, NormaliseKeepsZeroAtZeroAndUnitVectorsUnchanged) {
    Vector3 zero;
    zero.Normalise();
    ExpectVector(zero, 0.0, 0.0, 0.0, 0.0);

    Vector3 unit(0.6, 0.0, -0.8);
    unit.Normalise();
    ExpectVector(unit, 0.6, 0.0, -0.8);

    // (3, 4, 12) has length 13.
    Vector3 v(3.0, 4.0, 12.0);
    v.Normalise();
    ExpectVector(v, 3.0 / 13.0, 4.0 / 13.0, 12.0 / 13.0);
}

TEST(Vector3Test, CrossIsRightHanded) {
    struct Case {
        Vector3 a, b, expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        // (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3)
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const Case& c : cases) {
        Vector3 v(9, 9, 9);
        v.Cross(c.a, c.b);
        ExpectVector(v, c.expected.x, c.expected.y, c.expected.z, 0.0);
    }
}

TEST(Vector3Test, ArithmeticAndLength) {
    const Vector3 a(1.0, 2.0, 2.0);
    const Vector3 b(0.5, -1.0, 4.0);
    ExpectVector(a + b, 1.5, 1.0, 6.0, 0.0);
    ExpectVector(a - b, 0.5, 3.0, -2.0, 0.0);
    ExpectVector(a * -2.0, -2.0, -4.0, -4.0, 0.0);
    EXPECT_EQ(Vector3::Dot(a, b), 0.5 - 2.0 + 8.0);
    EXPECT_EQ(a.LengthSquared(), 9.0);
    EXPECT_EQ(a.Length(), 3.0);
    Vector3 c = a;
    c /= 4.0;
    ExpectVector(c, 0.25, 0.5, 0.5, 0.0);
    c.Zero();
    ExpectVector(c, 0.0, 0.0, 0.0, 0.0);
}

TEST(Vector4Test, SetDirectionMakesADirectionThatTranslationLeavesAlone) {
    // Set over a point (w = 1): the direction must drop the point's w, or a normal placed
    // through a flipper's matrix would move with the pivot. 0.1, -0.2 and 1/3 round to float.
    const float translation[16] = {1, 0, 0, 4.5f, 0, 1, 0, -1.5f, 0, 0, 1, 2, 0, 0, 0, 1};
    Matrix4 m;
    m.Load(translation);
    Vector4 v = Point(5, 5, 5, 1);
    v.SetDirection(0.1, -0.2, 1.0 / 3.0);
    ExpectVector(m.Transform(v), 0.1f, -0.2f, 1.0f / 3.0f, 0.0f, 0.0f);
}

TEST(Matrix4Test, TranslationMovesPointsAndLeavesDirections) {
    // Row by row: the translation (4.5, -1.5, 2) sits in entries 3, 7 and 11.
    const float translation[16] = {1, 0, 0, 4.5f, 0, 1, 0, -1.5f, 0, 0, 1, 2, 0, 0, 0, 1};
    Matrix4 m;
    m.Load(translation);
    ExpectVector(m.Transform(Point(0, 0, 0, 1)), 4.5f, -1.5f, 2.0f, 1.0f, 0.0f);
    ExpectVector(m.Transform(Point(1, 0, 0, 0)), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(Matrix4Test, NewMatrixIsZero) {
    const Matrix4 m;
    ExpectVector(m.Transform(Point(1, 2, 3, 1)), 0, 0, 0, 0, 0.0f);
}

TEST(Matrix4Test, QuarterTurnAboutYMapsZOntoX) {
    // a = 90 * 3.141 / 180 = 1.5705 rad, just short of pi/2 = 1.5707963: sin a is 1 to within
    // 5e-8 and cos a = sin(pi/2 - a) = 0.0002963, so z keeps a trace.
    const float a = 90.0f * 3.141f / 180.0f;
    const float c = CosF(a);
    const float s = SinF(a);
    const float rotation[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
    Matrix4 m;
    m.Load(rotation);
    ExpectVector(m.Transform(Point(0, 0, 1, 0)), 1.0f, 0.0f, 0.0f, 0.0f, 1e-3f);
    EXPECT_NEAR(m.Transform(Point(0, 0, 1, 0)).z, 0.0002963f, 2e-7f);
}

TEST(TrigTest, RoundsTheDoubleResultOnce) {
    // sin 0 and cos 0 are exact; cos 1 = 0.5403023058681398 rounds to the nearest float.
    EXPECT_EQ(SinF(0.0f), 0.0f);
    EXPECT_EQ(CosF(0.0f), 1.0f);
    EXPECT_EQ(CosF(1.0f), static_cast<float>(0.5403023058681398));
}

} // namespace
