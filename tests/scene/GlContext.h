#pragma once

/// One OpenGL context for the whole test program, on an unmapped window of the game's
/// size (1000 by 800), made current on first use and kept until the process ends (the
/// driver keeps allocations until then anyway, and making and dropping contexts per
/// test only churns it). Tests that use it set the state they rely on. The window
/// system stays out of this header: its macros clash with the test framework's names.
class GlContext {
public:
    /// true when the context is current; false without an X display (the test skips).
    static bool Ready();

    /// The front material a new context starts with, read before any test changed it:
    /// what OpenGL itself takes as its initial material.
    struct MaterialColours {
        float ambient[4];
        float diffuse[4];
        float specular[4];
    };
    /// Valid once Ready has returned true.
    static const MaterialColours& InitialMaterial();
};
