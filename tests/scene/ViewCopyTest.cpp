/*
 * Checks that ViewCopy can save a corner of the window and put its colour and depth back exactly,
 * that it refuses a restore it holds no matching copy for, and that an environment variable
 * switches it off. The tests draw a known picture or a plain white scribble, read the pixels back
 * through OpenGL and compare whole reads. The fixture sets the GL state the drawing depends on,
 * and each test calls the copy's own SetUp before it asks anything else of it.
 */
#include "ViewCopy.h"

#include "GlContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

namespace {

/// The saved copy in a context of our own, in a corner of its window.
class ViewCopyInOpenGL : public ::testing::Test {
protected:
    // Smaller than the 64 by 64 viewport set below, so the copied square lies wholly inside the
    // drawn picture.
    static constexpr int Size = 48;

    void SetUp() override {
        if (!GlContext::Ready()) {
            GTEST_SKIP() << "no X display";
        }
        // Lighting, texturing or blending would change the plain vertex colours, and without the
        // depth test nothing would be written to the depth buffer.
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    /// Two overlapping triangles at slanted depths, so that no row of colour or
    /// depth equals another and a copy turned over or shifted shows.
    static void DrawPicture() {
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        glColor3f(1.0f, 0.0f, 0.0f);
        glVertex3f(-1.0f, -1.0f, -0.9f);
        glColor3f(0.0f, 1.0f, 0.0f);
        glVertex3f(1.0f, -0.8f, 0.5f);
        glColor3f(0.0f, 0.0f, 1.0f);
        glVertex3f(-0.7f, 1.0f, 0.1f);
        glColor3f(1.0f, 1.0f, 0.0f);
        glVertex3f(1.0f, 1.0f, -0.5f);
        glVertex3f(-1.0f, 0.2f, 0.8f);
        glColor3f(0.0f, 1.0f, 1.0f);
        glVertex3f(0.3f, -1.0f, -0.2f);
        glEnd();
    }

    struct Pixels {
        std::vector<unsigned char> colour;
        std::vector<GLuint> depth;
        bool operator==(const Pixels& other) const { return colour == other.colour && depth == other.depth; }
    };

    static Pixels Read(int size) {
        Pixels p;
        p.colour.resize(static_cast<std::size_t>(size) * size * 4);
        p.depth.resize(static_cast<std::size_t>(size) * size);
        // Leaves no padding between rows, so the buffers sized above fit exactly.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, p.colour.data());
        glReadPixels(0, 0, size, size, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, p.depth.data());
        return p;
    }

    static void Scribble() {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClearDepth(0.25);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The clear depth is lasting GL state and DrawPicture clears without setting it, so it
        // goes back to 1.0 here.
        glClearDepth(1.0);
    }
};

TEST_F(ViewCopyInOpenGL, BringsBackColourAndDepthBitForBit) {
    ViewCopy copy;
    copy.SetUp();
    ASSERT_TRUE(copy.Available()) << "Mesa has framebuffer objects";
    DrawPicture();
    const Pixels drawn = Read(Size);
    ASSERT_TRUE(copy.Save(Size, Size));
    Scribble();
    // Without this check a Restore that did nothing could pass the comparison below.
    ASSERT_FALSE(Read(Size) == drawn);
    ASSERT_TRUE(copy.Restore(Size, Size));
    EXPECT_TRUE(Read(Size) == drawn);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewCopyInOpenGL, RestoresOnlyWhatItHoldsAtThatSize) {
    ViewCopy copy;
    copy.SetUp();
    ASSERT_TRUE(copy.Available());
    Scribble();
    const Pixels before = Read(Size);
    EXPECT_FALSE(copy.Restore(Size, Size)) << "nothing saved yet";
    DrawPicture();
    ASSERT_TRUE(copy.Save(Size, Size));
    Scribble();
    // Asks for 47 by 48 while the copy is 48 by 48.
    EXPECT_FALSE(copy.Restore(Size - 1, Size)) << "a copy of another size";
    EXPECT_TRUE(Read(Size) == before) << "a refused restore changes nothing";
    EXPECT_FALSE(copy.Save(0, Size));
    EXPECT_FALSE(copy.Restore(Size, Size)) << "a failed save drops the copy";
}

TEST_F(ViewCopyInOpenGL, SwitchedOffItHoldsNothing) {
    setenv("RINKVANE_NO_VIEW_COPY", "1", 1);
    ViewCopy copy;
    copy.SetUp();
    // Unset before the first check, so later tests see the variable gone whatever happens here.
    unsetenv("RINKVANE_NO_VIEW_COPY");
    EXPECT_FALSE(copy.Available());
    DrawPicture();
    EXPECT_FALSE(copy.Save(Size, Size));
    EXPECT_FALSE(copy.Restore(Size, Size));
}

} // namespace
