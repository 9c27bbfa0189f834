// The picture a player sees before anything moves: a lit, textured room, the board
// on its stand, and the five light markers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Files.h"
#include "GameRun.h"
#include "ShippedData.h"
#include "TableLayout.h"

namespace {

/// How much a region's colour changes from one pixel to the next, on average: a
/// picture on a surface gives edges and detail; plain lit geometry shades smoothly.
double Detail(const Picture& shot, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x + 1 < x1; ++x) {
            const unsigned char* a = shot.At(x, y);
            const unsigned char* b = shot.At(x + 1, y);
            sum += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            ++count;
        }
    return sum / count;
}

struct Region {
    const char* name;
    int x0, y0, x1, y1;
};

// Where the settled start view puts each piece in the 800 by 800 main view: the
// room's far wall above the table, the board's ice, the stand under the board.
const Region Regions[] = {
    {"room", 20, 80, 780, 380}, {"board", 300, 470, 500, 530}, {"stand", 300, 680, 500, 790}};

TEST(Scenery, RoomBoardAndStandAreLitAndTexturedFromTheirPictures) {
    REQUIRE_DISPLAY();
    GameRun game;
    Picture textured, plain;
    ASSERT_TRUE(game.Screenshot({}, 210, "textured.png", textured));
    EXPECT_EQ(game.Stderr(), "");

    // The same start with the geometry files but without the pictures.
    const std::filesystem::path bare = game.Path("bare");
    std::filesystem::create_directories(bare);
    for (const char* file : DataFiles::Geometry)
        std::filesystem::copy_file(std::filesystem::path(GameRun::DataDir()) / file, bare / file);
    ASSERT_TRUE(game.Screenshot({}, 210, "plain.png", plain, bare.string()));
    for (const char* picture : DataFiles::Pictures)
        EXPECT_NE(game.Stderr().find(picture), std::string::npos) << picture << " is not reported missing";

    for (const Region& r : Regions) {
        SCOPED_TRACE(r.name);
        const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
        EXPECT_GT(textured.Lit(r.x0, r.y0, r.x1, r.y1), area * 9 / 10) << "visible";
        EXPECT_GT(plain.Lit(r.x0, r.y0, r.x1, r.y1), area * 9 / 10) << "drawn lit without its picture too";
        const double withPicture = Detail(textured, r.x0, r.y0, r.x1, r.y1);
        const double without = Detail(plain, r.x0, r.y0, r.x1, r.y1);
        EXPECT_GT(withPicture, 3 * without + 2)
            << "detail with picture " << withPicture << ", without " << without;
    }
}

/// Where a light's marker lands in the main view: the camera of the start view
/// (intro glide settled at y -1, z -19.9), moved back by the view key, tilted by the
/// pitch of 10 degrees, through the 60-degree square projection onto 800 by 800.
void Project(double x, double y, double z, double viewZ, int& px, int& py) {
    const double pitch = 10.0 * 3.14159265358979 / 180.0;
    const double ey = y * std::cos(pitch) - z * std::sin(pitch) - 1.0;
    const double ez = y * std::sin(pitch) + z * std::cos(pitch) - 19.9 + viewZ;
    const double t = std::tan(30.0 * 3.14159265358979 / 180.0);
    px = static_cast<int>(std::lround(400.0 + 400.0 * (x / -ez) / t));
    py = static_cast<int>(std::lround(400.0 - 400.0 * (ey / -ez) / t));
}

TEST(Scenery, FiveLightMarkersShowAndGoWithTheirLights) {
    REQUIRE_DISPLAY();
    GameRun game;
    // Wireframe, and the scene moved 40 units away (80 presses of S), so the room's
    // walls are lines and all five markers are in view.
    std::string demo = "rinkvane-demo 1\n0 key 78 1\n";
    for (int i = 0; i < 80; ++i)
        demo += "0 key 83 1\n";
    ASSERT_TRUE(WriteFileBytes(game.Path("on.demo"), demo));
    ASSERT_TRUE(
        WriteFileBytes(game.Path("off.demo"), demo + "0 key 49 1\n0 key 50 1\n0 key 57 1\n0 key 48 1\n"));
    Picture on, off;
    ASSERT_TRUE(game.Screenshot({"--play", game.Path("on.demo")}, 210, "on.png", on));
    ASSERT_TRUE(game.Screenshot({"--play", game.Path("off.demo")}, 210, "off.png", off));

    for (const LightPlace& m : LightPlaces) {
        SCOPED_TRACE(m.name);
        int px = 0, py = 0;
        Project(m.x, m.y, m.z, -40.0, px, py);
        ASSERT_TRUE(px > 4 && px < 796 && py > 4 && py < 796) << px << ", " << py;
        // A marker is a small bright ball; the wireframe's lines are dim and thin.
        EXPECT_GE(on.Bright(px - 4, py - 4, px + 5, py + 5), 6) << "at " << px << ", " << py;
        const int left = off.Bright(px - 4, py - 4, px + 5, py + 5);
        if (m.switchable)
            EXPECT_LT(left, 3) << "a light switched off draws no marker";
        else
            EXPECT_GE(left, 6) << "the light from above is always on";
    }
}

} // namespace
