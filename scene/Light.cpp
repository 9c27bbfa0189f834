/*
 * Keeps one lamp's settings and copies them into an OpenGL light slot when the frame enables it.
 * The setters touch only fields, so a change shows from the next enable that sends it. An enable
 * sends the settings, has OpenGL transform the position by the current matrix, switches the slot
 * on and then draws the marker, which changes the current material's emission and shininess.
 */
#include "Light.h"

#include <algorithm>

namespace {

void Store4(float (&field)[4], float a, float b, float c, float d) {
    const float values[4] = {a, b, c, d};
    std::copy(values, values + 4, field);
}

} // namespace

Light::Light() : m_quadric(gluNewQuadric()) {}

Light::~Light() {
    // gluNewQuadric returns null when memory runs out.
    if (m_quadric != nullptr) {
        gluDeleteQuadric(m_quadric);
    }
}

void Light::SetAmbient(float r, float g, float b, float a) {
    Store4(m_ambient, r, g, b, a);
}

void Light::SetDiffuse(float r, float g, float b, float a) {
    Store4(m_diffuse, r, g, b, a);
}

void Light::SetSpecular(float r, float g, float b, float a) {
    Store4(m_specular, r, g, b, a);
}

void Light::SetSpotCutoff(float degrees) {
    m_spotCutoff = degrees;
}

void Light::SetSpotExponent(float exponent) {
    m_spotExponent = exponent;
}

// Three floats, so Store4, which takes only arrays of four, cannot fill it.
void Light::SetSpotDirection(float x, float y, float z) {
    m_spotDirection[0] = x;
    m_spotDirection[1] = y;
    m_spotDirection[2] = z;
}

// A cone that EnableSpot had sent to the same slot would stay in force here.
void Light::EnablePoint(GLenum id, float x, float y, float z, float /*w*/) {
    m_id = id;
    Store4(m_position, x, y, z, 1.0f);
    glLightfv(id, GL_SPECULAR, m_specular);
    glLightfv(id, GL_DIFFUSE, m_diffuse);
    glLightfv(id, GL_AMBIENT, m_ambient);
    glLightf(id, GL_CONSTANT_ATTENUATION, m_constantAttenuation);
    glLightf(id, GL_LINEAR_ATTENUATION, m_linearAttenuation);
    glLightf(id, GL_QUADRATIC_ATTENUATION, m_quadraticAttenuation);
    glLightfv(id, GL_POSITION, m_position);
    glEnable(id);
    DrawMarker(x, y, z);
}

// The frame passes (0, 19, 0, 0): with w = 0 OpenGL takes this as the direction toward the light,
// so the light comes from straight above the room and attenuation has no effect.
void Light::EnableSpot(GLenum id, float x, float y, float z, float w) {
    m_id = id;
    Store4(m_position, x, y, z, w);
    glLightfv(id, GL_AMBIENT, m_ambient);
    glLightfv(id, GL_DIFFUSE, m_diffuse);
    glLightfv(id, GL_SPECULAR, m_specular);
    glLightf(id, GL_SPOT_EXPONENT, m_spotExponent);
    glLightf(id, GL_SPOT_CUTOFF, m_spotCutoff);
    glLightf(id, GL_CONSTANT_ATTENUATION, m_constantAttenuation);
    glLightf(id, GL_LINEAR_ATTENUATION, m_linearAttenuation);
    glLightf(id, GL_QUADRATIC_ATTENUATION, m_quadraticAttenuation);
    glLightfv(id, GL_SPOT_DIRECTION, m_spotDirection);
    glLightfv(id, GL_POSITION, m_position);
    glEnable(id);
    DrawMarker(x, y, z);
}

void Light::Disable() {
    glDisable(m_id);
}

void Light::DrawMarker(float x, float y, float z) {
    m_markerMaterial.SetShininess(50.0f);
    m_markerMaterial.SetEmission(m_specular[0], m_specular[1], m_specular[2], 1.0f);
    // Keeps the marker's translation from shifting the position of the next light enabled.
    glPushMatrix();
    glTranslatef(x, y, z);
    // A marker is a few pixels across, but 40 slices by 40 stacks are 1,600 quads to
    // light at their corners, five times over in every frame drawn whole: about a tenth
    // of such a frame. 20 by 20 changes a few of the marker's pixels slightly. In
    // wireframe the lines are the picture.
    const int bands = m_wireframe ? 40 : 20;
    gluSphere(m_quadric, 0.2, bands, bands);
    glPopMatrix();
    m_markerMaterial.SetEmission(0.0f, 0.0f, 0.0f, 1.0f);
    m_markerMaterial.SetShininess(0.0f);
}
