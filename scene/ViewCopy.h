#pragma once

#include <cstdint>

/// A saved copy of the colour and the depth of a rectangle of the window's back
/// buffer, from its lower left corner, kept in a framebuffer object and brought back
/// with a blit. On Mesa's software renderer both copies are plain memory copies: a
/// few tenths of a millisecond for the 800 by 800 main view, against several
/// milliseconds to draw what it holds.
///
/// Where OpenGL has no framebuffer objects, or cannot blit the window's depth into
/// one, the copy is unavailable: Save and Restore return false and the caller draws
/// everything itself. RINKVANE_NO_VIEW_COPY=1 in the environment makes it unavailable
/// anywhere. Its OpenGL objects live as long as the context and are not deleted here.
class ViewCopy {
public:
    ViewCopy() = default;
    ViewCopy(const ViewCopy&) = delete;
    ViewCopy& operator=(const ViewCopy&) = delete;

    /// Makes the framebuffer object and checks that the window's depth can be blitted
    /// into it; the window's context is current. Nothing is saved yet.
    void SetUp();
    /// Gives the copy its storage at this size ahead of the first save, so that the
    /// save, which may come in the middle of play, does not also pay for making it:
    /// a save into new storage took about 50 ms where one into storage in use takes
    /// under one. Does nothing where the storage already has this size; drops what
    /// is held otherwise.
    void Prepare(int width, int height);
    /// Copies the rectangle (0, 0, width, height) of the back buffer; false when the
    /// copy is unavailable, and then nothing is held.
    bool Save(int width, int height);
    /// Puts a copy saved at this size back in place; false, changing nothing, when
    /// none is held at that size.
    bool Restore(int width, int height);
    /// Whether the copy has its storage at this size.
    bool HasStorage(int width, int height) const {
        return m_available && width == m_width && height == m_height;
    }
    /// Whether SetUp found what the copy needs.
    bool Available() const { return m_available; }

private:
    /// Gives the colour texture and depth buffer the size asked for.
    void Resize(int width, int height);
    /// One blit of colour and depth between the window and the copy, flipped upright.
    void Blit(bool toCopy, int width, int height);

    bool m_available = false;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_colour = 0;
    std::uint32_t m_depth = 0;
    std::uint32_t m_depthFormat = 0;
    /// The storage's size; 0 by 0 before the first save.
    int m_width = 0;
    int m_height = 0;
    /// A copy at the storage's size is held.
    bool m_held = false;
};
