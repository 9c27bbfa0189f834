#include "Light.h"
#include "Material.h"

#include "GlContext.h"

#include <gtest/gtest.h>

#include <GL/glu.h>

#include <vector>

namespace {

std::vector<float> Four(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}

TEST(Light, PointLightAlwaysHasWOne) {
    Light light;
    light.EnablePoint(GL_LIGHT2, 19.0f, 9.0f, -19.0f, 0.0f);
    EXPECT_EQ(Four(light.Position()), (std::vector<float>{19, 9, -19, 1}));
    light.EnableSpot(GL_LIGHT4, 0.0f, 19.0f, 0.0f, 0.0f);
    EXPECT_EQ(Four(light.Position()), (std::vector<float>{0, 19, 0, 0}));
}

/// The OpenGL state the lights leave, in a context of our own. The modelview matrix is
/// the identity, so positions come back as given.
class LightInOpenGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlContext::Ready()) {
            GTEST_SKIP() << "no X display";
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (GLenum id = GL_LIGHT0; id <= GL_LIGHT7; ++id) {
            glDisable(id);
        }
    }

    static std::vector<float> LightVector(GLenum id, GLenum what, int size) {
        std::vector<float> v(4, -7.0f);
        glGetLightfv(id, what, v.data());
        v.resize(size);
        return v;
    }
    static float LightValue(GLenum id, GLenum what) { return LightVector(id, what, 1)[0]; }

    /// Front and back faces both hold this emission and shininess: the lighting is
    /// two-sided, so the back faces the player sees inside the room take them too.
    static void ExpectBothFaces(const std::vector<float>& emission, float shininess) {
        for (GLenum face : {GL_FRONT, GL_BACK}) {
            std::vector<float> held(4, -7.0f);
            glGetMaterialfv(face, GL_EMISSION, held.data());
            EXPECT_EQ(held, emission) << (face == GL_FRONT ? "front" : "back");
            float heldShininess = -7.0f;
            glGetMaterialfv(face, GL_SHININESS, &heldShininess);
            EXPECT_EQ(heldShininess, shininess) << (face == GL_FRONT ? "front" : "back");
        }
    }
};

TEST_F(LightInOpenGL, PointLightSendsItsColoursAndLeavesNothingGlowing) {
    Light light;
    light.SetAmbient(1.0f, 0.0f, 0.0f, 1.0f);
    light.SetDiffuse(1.0f, 0.0f, 0.0f, 1.0f);
    light.SetSpecular(1.0f, 0.0f, 0.0f, 1.0f);
    light.EnablePoint(GL_LIGHT0, -19.0f, 9.0f, 19.0f, 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(LightVector(GL_LIGHT0, GL_POSITION, 4), (std::vector<float>{-19, 9, 19, 1}));
    EXPECT_EQ(LightVector(GL_LIGHT0, GL_DIFFUSE, 4), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(LightVector(GL_LIGHT0, GL_SPECULAR, 4), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(LightVector(GL_LIGHT0, GL_AMBIENT, 4), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_CONSTANT_ATTENUATION), 1.0f);
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_LINEAR_ATTENUATION), 0.0f);
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_QUADRATIC_ATTENUATION), 0.0f);
    // The marker glowed and then put emission and shininess back to nothing.
    ExpectBothFaces({0, 0, 0, 1}, 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    light.Disable();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

TEST_F(LightInOpenGL, SpotLightSendsItsSpotAndShinesFromAbove) {
    // The overhead light as the game sets it up: pale blue, a 2-degree cone of exponent 2
    // pointing down, placed at (0, 19, 0) with w = 0, so it comes straight down from +y.
    Light light;
    light.SetSpecular(0.3f, 0.5f, 1.0f, 1.0f);
    light.SetSpotCutoff(2.0f);
    light.SetSpotExponent(2.0f);
    light.SetSpotDirection(0.0f, -1.0f, 0.0f);
    light.EnableSpot(GL_LIGHT4, 0.0f, 19.0f, 0.0f, 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT4));
    EXPECT_EQ(LightValue(GL_LIGHT4, GL_SPOT_CUTOFF), 2.0f);
    EXPECT_EQ(LightValue(GL_LIGHT4, GL_SPOT_EXPONENT), 2.0f);
    EXPECT_EQ(LightVector(GL_LIGHT4, GL_SPOT_DIRECTION, 3), (std::vector<float>{0, -1, 0}));
    EXPECT_EQ(LightVector(GL_LIGHT4, GL_POSITION, 4), (std::vector<float>{0, 19, 0, 0}));
    EXPECT_EQ(LightVector(GL_LIGHT4, GL_SPECULAR, 4), (std::vector<float>{0.3f, 0.5f, 1, 1}));
}

TEST_F(LightInOpenGL, LightLeftAtItsDefaultsShinesWhiteWithoutACone) {
    // The same OpenGL light was a narrow red spot just before: a light given no colours
    // and no spot must send white and no cone, not leave the spot's settings behind.
    Light spot;
    spot.SetDiffuse(1.0f, 0.0f, 0.0f, 1.0f);
    spot.SetSpecular(1.0f, 0.0f, 0.0f, 1.0f);
    spot.SetAmbient(0.5f, 0.0f, 0.0f, 1.0f);
    spot.SetSpotCutoff(2.0f);
    spot.SetSpotExponent(2.0f);
    spot.SetSpotDirection(0.0f, -1.0f, 0.0f);
    spot.EnableSpot(GL_LIGHT3, 0.0f, 19.0f, 0.0f, 0.0f);
    Light plain;
    plain.EnableSpot(GL_LIGHT3, 0.0f, 19.0f, 0.0f, 0.0f);
    EXPECT_EQ(LightVector(GL_LIGHT3, GL_DIFFUSE, 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(LightVector(GL_LIGHT3, GL_SPECULAR, 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(LightVector(GL_LIGHT3, GL_AMBIENT, 4), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(LightValue(GL_LIGHT3, GL_SPOT_CUTOFF), 180.0f);
    EXPECT_EQ(LightValue(GL_LIGHT3, GL_SPOT_EXPONENT), 0.0f);
    EXPECT_EQ(LightVector(GL_LIGHT3, GL_SPOT_DIRECTION, 3), (std::vector<float>{0, 0, -1}));
    plain.Disable();
}

TEST_F(LightInOpenGL, DefaultMaterialIsTheOneOpenGLStartsWith) {
    // What the frame puts back after the gold must be what the first frame starts with,
    // or the room would change colour between the first frame and the second.
    Material material;
    const GlContext::MaterialColours& initial = GlContext::InitialMaterial();
    EXPECT_EQ(Four(material.DefaultAmbient()), Four(initial.ambient));
    EXPECT_EQ(Four(material.DefaultDiffuse()), Four(initial.diffuse));
    EXPECT_EQ(Four(material.DefaultSpecular()), Four(initial.specular));
}

TEST_F(LightInOpenGL, MaterialSendsEmissionAndShininessForBothFaces) {
    Material material;
    material.SetEmission(0.5f, 0.25f, 0.125f, 1.0f);
    material.SetShininess(51.2f);
    ExpectBothFaces({0.5f, 0.25f, 0.125f, 1}, 51.2f);
    material.SetEmission(0.0f, 0.0f, 0.0f, 1.0f);
    material.SetShininess(0.0f);
}

TEST_F(LightInOpenGL, MarkerGlowsInTheSpecularColour) {
    // Looking straight at a green light's marker from 2 units away, lit by nothing else:
    // the sphere shows its emission, (0, 1, 0), plus the global ambient 0.2 times the
    // default ambient reflectance 0.2, so about (10, 255, 10) in bytes; around it, black.
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    Light light;
    light.SetSpecular(0.0f, 1.0f, 0.0f, 1.0f);
    light.EnablePoint(GL_LIGHT1, 0.0f, 0.0f, -2.0f, 1.0f);
    glFinish();
    glReadBuffer(GL_BACK);
    unsigned char centre[3] = {};
    unsigned char corner[3] = {255, 255, 255};
    glReadPixels(32, 32, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, centre);
    glReadPixels(2, 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corner);
    EXPECT_NEAR(centre[0], 10, 3);
    EXPECT_EQ(centre[1], 255);
    EXPECT_NEAR(centre[2], 10, 3);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}

} // namespace
