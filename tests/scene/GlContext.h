#pragma once

/// An OpenGL context of our own on a small unmapped window, current while the object
/// lives, for checking the OpenGL state that scenery operations leave. Ready() is false
/// when there is no X display (the test then skips). The window system stays out of this
/// header: its macros clash with the test framework's names.
class GlContext {
public:
    GlContext();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool Ready() const { return m_ready; }

private:
    struct Parts;
    Parts* m_parts = nullptr;
    bool m_ready = false;
};
