/*
 * Fills colour arrays for a caller to send with glMaterialfv, and sends shininess and emission
 * itself. Each gold or default getter rewrites its array and returns a pointer into the object,
 * good only while the object lives. Shininess and emission are state of the OpenGL context, so
 * they hold for whatever is drawn until set again.
 */
#include "Material.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

const float* Store(float (&field)[4], float r, float g, float b, float a) {
    const float values[4] = {r, g, b, a};
    std::copy(values, values + 4, field);
    return field;
}

} // namespace

// The gold arrays stay zero until their getters run.
Material::Material() {
    DefaultDiffuse();
    DefaultSpecular();
    DefaultAmbient();
}

const float* Material::GoldAmbient() {
    return Store(m_goldAmbient, 0.24725f, 0.1995f, 0.0745f, 1.0f);
}

const float* Material::GoldDiffuse() {
    return Store(m_goldDiffuse, 0.75164f, 0.60648f, 0.22648f, 1.0f);
}

const float* Material::GoldSpecular() {
    return Store(m_goldSpecular, 0.628281f, 0.555802f, 0.366065f, 1.0f);
}

const float* Material::DefaultAmbient() {
    return Store(m_defaultAmbient, 0.2f, 0.2f, 0.2f, 1.0f);
}

const float* Material::DefaultDiffuse() {
    return Store(m_defaultDiffuse, 0.8f, 0.8f, 0.8f, 1.0f);
}

const float* Material::DefaultSpecular() {
    return Store(m_defaultSpecular, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Material::SetShininess(float shininess) {
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void Material::SetEmission(float r, float g, float b, float a) {
    Store(m_emission, r, g, b, a);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m_emission);
}
