#pragma once

#include "Material.h"

#include <GL/gl.h>
#include <GL/glu.h>

/// One OpenGL light source: its colours, spot settings and attenuation, sent when the
/// frame switches it on, and a small sphere glowing in its specular colour where it
/// stands. The constructor makes no OpenGL call (lights are made before a context
/// exists); the enable operations need the frame's camera transform current, since
/// OpenGL transforms position and spot direction by the modelview matrix of that moment.
class Light {
public:
    Light();
    ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    /// Colours, each channel 0 to 1.
    void SetAmbient(float r, float g, float b, float a);
    void SetDiffuse(float r, float g, float b, float a);
    void SetSpecular(float r, float g, float b, float a);
    /// Half-angle of the spot cone in degrees, 0 to 90, or 180 for no cone.
    void SetSpotCutoff(float degrees);
    /// Focus of the spot, 0 (even) to 128.
    void SetSpotExponent(float exponent);
    void SetSpotDirection(float x, float y, float z);

    /// Switches light `id` (GL_LIGHT0 + n) on as a positional light at (x, y, z) in world
    /// units, with its colours and attenuation, and draws its marker. The fourth argument
    /// is ignored: a point light always has w = 1. Spot settings are not sent.
    void EnablePoint(GLenum id, float x, float y, float z, float w);
    /// Switches light `id` on with every setting including the spot ones, at (x, y, z, w)
    /// (w = 0 makes it directional), and draws its marker at (x, y, z).
    void EnableSpot(GLenum id, float x, float y, float z, float w);
    /// Switches off the light last enabled.
    void Disable();
    /// Whether the frame is drawn as lines; set at the start of each frame.
    void SetWireframe(bool wireframe) { m_wireframe = wireframe; }

    const float* Ambient() const { return m_ambient; }
    const float* Diffuse() const { return m_diffuse; }
    const float* Specular() const { return m_specular; }
    const float* Position() const { return m_position; }
    const float* SpotDirection() const { return m_spotDirection; }
    float SpotExponent() const { return m_spotExponent; }
    float SpotCutoff() const { return m_spotCutoff; }
    GLenum Id() const { return m_id; }

private:
    /// A sphere of radius 0.2 at (x, y, z), glowing in the specular colour; leaves
    /// emission (0, 0, 0, 1) and shininess 0 so nothing drawn after it glows.
    void DrawMarker(float x, float y, float z);

    float m_diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_spotDirection[3] = {0.0f, 0.0f, -1.0f};
    float m_spotExponent = 0.0f;
    /// Degrees.
    float m_spotCutoff = 180.0f;
    float m_constantAttenuation = 1.0f;
    float m_linearAttenuation = 0.0f;
    float m_quadraticAttenuation = 0.0f;
    GLenum m_id = 0;
    GLUquadric* m_quadric = nullptr;
    Material m_markerMaterial;
    bool m_wireframe = false;
};
