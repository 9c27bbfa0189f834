/*
 * Loads pictures through `Texture::Load` in a live OpenGL context, then asks OpenGL what it now
 * holds: filters, wrap modes, level sizes and pixels. The read-back helpers take no texture
 * argument and query whatever is bound to GL_TEXTURE_2D, so each check relies on the latest `Load`
 * having left its texture bound. Shipped pictures run as one parameterised suite; separate tests
 * cover the second minify mode, colour order, odd sizes, an absent file and the caller's unpack
 * state.
 */
#include "Texture.h"

#include "Bmp.h"
#include "Files.h"
#include "GlContext.h"
#include "Reports.h"
#include "ScratchFolder.h"
#include "ShippedData.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

const std::string DataFolder = ShippedDataFolder() + "/";

/// Texture state, read back from a context of our own.
class TextureInOpenGL : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in `SetUp` also keeps the test body from running, so no OpenGL call is made
        // without a context.
        if (!GlContext::Ready()) {
            GTEST_SKIP() << "no X display";
        }
    }

    static GLint Parameter(GLenum name) {
        // A failed query leaves its output untouched, so -1 survives and matches none of the
        // expected values.
        GLint value = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
    static GLint LevelSize(GLint level, GLenum which) {
        GLint value = -1;
        // A level that was never given an image reports size 0, which is how the tests tell a
        // missing level from a present one.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, which, &value);
        return value;
    }
    static GLint Bound() {
        GLint name = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }

    /// The bound texture has a name and the game's parameters.
    static void ExpectGameParameters(const Texture& texture) {
        EXPECT_NE(texture.Name(), 0u);
        EXPECT_EQ(Bound(), static_cast<GLint>(texture.Name()));
        EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        // The environment mode belongs to the texture unit, not to the texture object, so it needs
        // a different query from the parameters above.
        GLint mode = -1;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_MODULATE);
    }

    /// Every level from `width` x `height` halving down to 1 x 1 is there: the chain is
    /// complete, so minification samples the picture rather than nothing.
    static void ExpectFullChain(GLint width, GLint height) {
        for (GLint level = 0;; ++level) {
            EXPECT_EQ(LevelSize(level, GL_TEXTURE_WIDTH), width) << "level " << level;
            EXPECT_EQ(LevelSize(level, GL_TEXTURE_HEIGHT), height) << "level " << level;
            if (width == 1 && height == 1) {
                return;
            }
            // A side that reaches 1 stays there while the other goes on halving: 512 x 128 is 4 x
            // 1 at level 7 and ends at 1 x 1 on level 9.
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
        }
    }

    /// The level 0 pixel at (x, y from the bottom), as RGB bytes.
    static std::vector<int> Texel(int x, int y) {
        const GLint width = LevelSize(0, GL_TEXTURE_WIDTH);
        std::vector<unsigned char> pixels(std::size_t(width) * LevelSize(0, GL_TEXTURE_HEIGHT) * 3);
        // The buffer has no row padding. Under the default alignment of 4, a row 3 pixels wide
        // would take 12 bytes instead of 9 and run past its end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        // OpenGL returns the bottom row first, so y counts upwards. Both x and y must lie inside
        // level 0.
        const unsigned char* p = &pixels[(std::size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

struct Shipped {
    const char* name;
    GLint width;
    GLint height;
};

// GoogleTest finds this by argument-dependent lookup and prints the picture's name in place of the
// struct's raw bytes.
void PrintTo(const Shipped& shipped, std::ostream* out) {
    *out << shipped.name;
}

class ShippedTexture : public TextureInOpenGL, public ::testing::WithParamInterface<Shipped> {};

TEST_P(ShippedTexture, IsCompleteAndMipmapped) {
    Texture texture;
    texture.Load(DataFolder + GetParam().name);
    ExpectGameParameters(texture);
    ExpectFullChain(GetParam().width, GetParam().height);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Pictures, ShippedTexture,
                         ::testing::Values(Shipped{DataFiles::CorridorPicture, 256, 512},
                                           Shipped{DataFiles::ArtPicture, 512, 128},
                                           Shipped{DataFiles::BoardPicture, 512, 1024},
                                           Shipped{DataFiles::PuckPicture, 256, 256}),
                         [](const ::testing::TestParamInfo<Shipped>& info) {
                             const std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so the
                             // extension goes: "puck.bmp" becomes "puck".
                             return name.substr(0, name.find('.'));
                         });

TEST_F(TextureInOpenGL, NearestLevelMinifiesWithinOneLevelAndKeepsTheRest) {
    Texture texture;
    texture.Load(DataFolder + DataFiles::CorridorPicture, Texture::Minify::NearestLevel);
    EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    ExpectFullChain(256, 512);
}

TEST_F(TextureInOpenGL, ColoursArriveInRedGreenBlueOrder) {
    // The board's centre line is red: at x = 0 (s = 0.5, column 256) and z = 3, which the
    // ice band puts at t = 0.24 + (5.75 - 3) / 11.5 * 0.48 = 0.3548, row 363 of 1024.
    Texture board;
    board.Load(DataFolder + DataFiles::BoardPicture);
    // BMP pixels are stored blue first. Left unswapped, the line's strong value would land in
    // index 2 and both checks would fail.
    const std::vector<int> red = Texel(256, 363);
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[2], 100);
    // The puck's hub (the middle of the 8-bit picture, outside the small dark centre) is
    // gold: more red than green, more green than blue.
    Texture puck;
    // Loading binds this picture in place of the board, so the board's pixel has to be read before
    // this.
    puck.Load(DataFolder + DataFiles::PuckPicture);
    const std::vector<int> gold = Texel(128 + 11, 128);
    EXPECT_GT(gold[0], gold[1]);
    EXPECT_GT(gold[1], gold[2] + 40);
}

TEST_F(TextureInOpenGL, SidesThatAreNotPowersOfTwoAreScaledToACompleteChain) {
    const ScratchFolder folder;
    const std::string path = folder.Path("odd.bmp");
    ASSERT_TRUE(WriteFileBytes(path, MakeBmp(3, 5, 24, false)));
    Texture texture;
    texture.Load(path);
    ExpectGameParameters(texture);
    const GLint width = LevelSize(0, GL_TEXTURE_WIDTH);
    const GLint height = LevelSize(0, GL_TEXTURE_HEIGHT);
    // Zero would pass the power-of-two test below, so it is ruled out first.
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // A power of two shares no bit with the number below it: 4 & 3 is 0, while 6 & 5 is 4.
    EXPECT_EQ(width & (width - 1), 0) << width;
    EXPECT_EQ(height & (height - 1), 0) << height;
    ExpectFullChain(width, height);
}

TEST_F(TextureInOpenGL, MissingPictureKeepsNameAndParametersButNoImage) {
    Texture texture;
    const Reports said = CaptureReports([&] { texture.Load("no-such-picture.bmp"); });
    // The picture loader says so, once; the texture adds nothing.
    EXPECT_EQ(said.count, 1u);
    EXPECT_NE(said.text.find("no-such-picture.bmp"), std::string::npos) << said.text;
    ExpectGameParameters(texture);
    EXPECT_EQ(LevelSize(0, GL_TEXTURE_WIDTH), 0);
}

TEST_F(TextureInOpenGL, UploadLeavesTheUnpackStateAsItFoundIt) {
    // None of these values is OpenGL's default (4, 0, 0), so a load that merely reset the state to
    // defaults would fail here too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    Texture texture;
    texture.Load(DataFolder + "puck.bmp");
    ExpectFullChain(256, 256);
    GLint value = -1;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 8);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
    EXPECT_EQ(value, 7);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &value);
    EXPECT_EQ(value, 2);
    // Unpack state belongs to the context and outlasts the texture, so the defaults go back for
    // later uploads. The EXPECT checks above don't end the test, so this runs even when one fails.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

} // namespace
