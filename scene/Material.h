#pragma once

/// The reflectance colours a frame switches between: gold for the table and everything
/// on it, OpenGL's initial material for the rest, and an emission colour that makes a
/// light's marker glow. Makes no OpenGL call until one of its setters is used.
class Material {
public:
    Material();

    /// The classic gold of the common material table; each writes its field and returns
    /// its 4 floats (r, g, b, a) for glMaterialfv with GL_FRONT_AND_BACK. Its shininess,
    /// 51.2, is passed by the frame.
    const float* GoldAmbient();
    const float* GoldDiffuse();
    const float* GoldSpecular();
    /// OpenGL's initial material values.
    const float* DefaultAmbient();
    const float* DefaultDiffuse();
    const float* DefaultSpecular();

    /// Specular exponent for front and back faces, 0 to 128; not stored.
    void SetShininess(float shininess);
    /// Stores the emission colour and sends it for front and back faces.
    void SetEmission(float r, float g, float b, float a);

    const float* Emission() const { return m_emission; }

private:
    float m_emission[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_goldDiffuse[4] = {};
    float m_defaultDiffuse[4] = {};
    float m_goldSpecular[4] = {};
    float m_defaultSpecular[4] = {};
    float m_goldAmbient[4] = {};
    float m_defaultAmbient[4] = {};
};
