// make_data: writes the game's scenery data, all of it worked out here, into a folder:
// the room and board geometry with their normals, and the four pictures (the corridor
// on the room's walls, the ornamental panel on the stand, the board's markings and the
// puck's face). Beside them, in icons/<size>x<size>/rinkvane.png, the desktop icon in
// the sizes a desktop's menu asks for.
//
//     make_data <output folder>
//
// Every run writes byte-identical files. The maths below uses nothing but IEEE
// arithmetic and square roots (sine, cosine and arc tangent are our own series), so the
// bytes do not depend on the C library's maths either.

#include "SceneGeometry.h"

#include "stb_image_write.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Maths

constexpr double Pi = 3.14159265358979323846;

double Clamp(double x, double low, double high) {
    return x < low ? low : (x > high ? high : x);
}
double Clamp01(double x) {
    return Clamp(x, 0.0, 1.0);
}

/// 0 below e0, 1 above e1, a smooth cubic between.
double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

/// Sine by its series after reducing to [-pi, pi]; the error is below 1e-14.
double Sin(double x) {
    x -= 2.0 * Pi * std::floor(x / (2.0 * Pi) + 0.5);
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 14; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

double Cos(double x) {
    return Sin(x + Pi / 2.0);
}

/// Arc tangent: two half-angle steps bring |x| below 0.42, then the series.
double Atan(double x) {
    if (x > 1.0) {
        return Pi / 2.0 - Atan(1.0 / x);
    }
    if (x < -1.0) {
        return -Pi / 2.0 - Atan(1.0 / x);
    }
    for (int i = 0; i < 2; ++i) {
        x = x / (1.0 + std::sqrt(1.0 + x * x));
    }
    const double x2 = x * x;
    double power = x;
    double sum = x;
    for (int n = 1; n <= 20; ++n) {
        power *= -x2;
        sum += power / (2.0 * n + 1.0);
    }
    return 4.0 * sum;
}

/// Angle of (x, y) in (-pi, pi].
double Atan2(double y, double x) {
    if (x > 0.0) {
        return Atan(y / x);
    }
    if (x < 0.0) {
        return y >= 0.0 ? Atan(y / x) + Pi : Atan(y / x) - Pi;
    }
    return y > 0.0 ? Pi / 2.0 : (y < 0.0 ? -Pi / 2.0 : 0.0);
}

/// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double SegmentDistance2D(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = Clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
    const double px = ax + dx * t - x;
    const double py = ay + dy * t - y;
    return std::sqrt(px * px + py * py);
}

/// Coverage of a line of the given half width at distance d, softened over `soft`.
double Line(double d, double halfWidth, double soft) {
    return 1.0 - SmoothStep(halfWidth - soft, halfWidth + soft, d);
}

/// A well-mixed 32-bit hash of a lattice point.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    return h ^ (h >> 16);
}

double HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return Hash(x, y, seed) / 4294967296.0;
}

/// Smooth value noise in [0, 1] with features about one unit apart.
double Noise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = SmoothStep(0.0, 1.0, x - fx);
    const double ty = SmoothStep(0.0, 1.0, y - fy);
    const double a = HashUnit(ix, iy, seed);
    const double b = HashUnit(ix + 1, iy, seed);
    const double c = HashUnit(ix, iy + 1, seed);
    const double d = HashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

/// Four octaves of value noise, in [0, 1].
double Fractal(double x, double y, std::uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += Noise(x, y, seed + octave) * weight;
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    return sum / total;
}

// ---------------------------------------------------------------------------------------
// Colours and pictures

struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour operator*(Colour a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
Colour operator*(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
Colour Mix(Colour a, Colour b, double t) {
    return a * (1.0 - t) + b * t;
}

/// Rolls highlights off smoothly instead of clipping them: channels above 0.8 approach 1.
double RollOff(double x) {
    return x < 0.8 ? x : 0.8 + (x - 0.8) / (1.0 + (x - 0.8) / 0.2);
}
Colour RollOff(Colour c) {
    return {RollOff(c.r), RollOff(c.g), RollOff(c.b)};
}

/// A colour given as 0-255 components, as a designer would pick it.
Colour Rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

std::uint8_t ToByte(double channel) {
    return static_cast<std::uint8_t>(std::floor(Clamp01(channel) * 255.0 + 0.5));
}

/// Pixels bottom row first, as a bottom-up BMP stores them and as OpenGL's t runs.
class Picture {
public:
    Picture(int width, int height)
        : m_width(width), m_height(height), m_pixels(std::size_t(width) * height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const Colour& At(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }

    /// Fills every pixel with the mean of samples x samples evaluations of shade(u, v),
    /// u from 0 at the left edge to 1 at the right, v from 0 at the bottom to 1 at the top.
    template <class Shader> void Render(int samples, Shader shade) {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                Colour sum;
                for (int sy = 0; sy < samples; ++sy) {
                    for (int sx = 0; sx < samples; ++sx) {
                        const double u = (x + (sx + 0.5) / samples) / m_width;
                        const double v = (y + (sy + 0.5) / samples) / m_height;
                        sum = sum + shade(u, v);
                    }
                }
                m_pixels[std::size_t(y) * m_width + x] = sum * (1.0 / (samples * samples));
            }
        }
    }

private:
    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

template <class Shader> Picture Drawn(int width, int height, int samples, Shader shade) {
    Picture picture(width, height);
    picture.Render(samples, shade);
    return picture;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

/// The two headers of an uncompressed bottom-up Windows BMP.
std::vector<std::uint8_t> BmpHeaders(int width, int height, int bitsPerPixel, std::uint32_t paletteSize) {
    const std::uint32_t rowBytes = ((std::uint32_t(width) * bitsPerPixel / 8) + 3u) & ~3u;
    const std::uint32_t offset = 14 + 40 + paletteSize * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + rowBytes * height);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, bitsPerPixel);
    Put32(out, 0);
    Put32(out, rowBytes * height);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, paletteSize);
    Put32(out, 0);
    return out;
}

void PadRow(std::vector<std::uint8_t>& out, std::size_t rowStart) {
    while ((out.size() - rowStart) % 4 != 0) {
        out.push_back(0);
    }
}

std::vector<std::uint8_t> Bmp24(const Picture& picture) {
    std::vector<std::uint8_t> out = BmpHeaders(picture.Width(), picture.Height(), 24, 0);
    for (int y = 0; y < picture.Height(); ++y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < picture.Width(); ++x) {
            const Colour& c = picture.At(x, y);
            out.push_back(ToByte(c.b));
            out.push_back(ToByte(c.g));
            out.push_back(ToByte(c.r));
        }
        PadRow(out, rowStart);
    }
    return out;
}

/// An 8-bit picture: each pixel takes the nearest of the palette's colours.
std::vector<std::uint8_t> Bmp8(const Picture& picture, const std::vector<Colour>& palette) {
    std::vector<std::uint8_t> out =
        BmpHeaders(picture.Width(), picture.Height(), 8, static_cast<std::uint32_t>(palette.size()));
    std::vector<int> entries;
    for (const Colour& c : palette) {
        out.push_back(ToByte(c.b));
        out.push_back(ToByte(c.g));
        out.push_back(ToByte(c.r));
        out.push_back(0);
        entries.push_back(ToByte(c.r));
        entries.push_back(ToByte(c.g));
        entries.push_back(ToByte(c.b));
    }
    for (int y = 0; y < picture.Height(); ++y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < picture.Width(); ++x) {
            const Colour& c = picture.At(x, y);
            const int r = ToByte(c.r);
            const int g = ToByte(c.g);
            const int b = ToByte(c.b);
            int best = 0;
            int bestDistance = 1 << 30;
            for (std::size_t i = 0; i < palette.size(); ++i) {
                const int dr = r - entries[i * 3];
                const int dg = g - entries[i * 3 + 1];
                const int db = b - entries[i * 3 + 2];
                // Weighted as the eye weighs the channels, so ramps keep their shading.
                const int distance = 3 * dr * dr + 6 * dg * dg + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = static_cast<int>(i);
                }
            }
            out.push_back(static_cast<std::uint8_t>(best));
        }
        PadRow(out, rowStart);
    }
    return out;
}

/// `count` colours evenly spaced from `from` to `to`.
struct Ramp {
    Colour from;
    Colour to;
    int count;
};

/// A palette of up to 256 colours made of ramps.
std::vector<Colour> Palette(std::initializer_list<Ramp> ramps) {
    std::vector<Colour> palette;
    for (const Ramp& ramp : ramps) {
        for (int i = 0; i < ramp.count; ++i) {
            palette.push_back(Mix(ramp.from, ramp.to, ramp.count == 1 ? 0.0 : double(i) / (ramp.count - 1)));
        }
    }
    return palette;
}

// ---------------------------------------------------------------------------------------
// Lettering: a 5 x 7 block font for the few letters the board's name needs.

struct Glyph {
    char letter;
    const char* rows[7];
};

const Glyph Font[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
};

/// 1 where `text`, set in cells of 1 x 1 with one blank column between letters, covers
/// the point (x, y); the text's lower left corner is at the origin and it is 7 high.
double TextCoverage(const char* text, double x, double y) {
    if (x < 0.0 || y < 0.0 || y >= 7.0) {
        return 0.0;
    }
    const auto column = static_cast<std::size_t>(x);
    const std::size_t letter = column / 6;
    const std::size_t inLetter = column % 6;
    if (letter >= std::strlen(text) || inLetter == 5) {
        return 0.0;
    }
    const int row = 6 - static_cast<int>(y);
    for (const Glyph& glyph : Font) {
        if (glyph.letter == text[letter]) {
            return glyph.rows[row][inLetter] == '#' ? 1.0 : 0.0;
        }
    }
    return 0.0;
}

double TextWidth(const char* text) {
    return 6.0 * std::strlen(text) - 1.0;
}

// ---------------------------------------------------------------------------------------
// Geometry

struct Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point operator*(Point a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
Point Cross(Point a, Point b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Point Unit(Point a) {
    return a * (1.0 / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z));
}

/// Vertices (w = 1) and one normal per vertex.
struct Mesh {
    std::vector<Point> vertices;
    std::vector<Point> normals;
};

// The playing field. The collision world measures from the centre of a puck's upper
// face, which lies at PuckLevel with the flippers' top faces, and a puck is 1 high and
// has radius 1.
constexpr double PuckLevel = -1.5;
constexpr double PuckRadius = 1.0;
/// The board's top: the pucks' lower faces slide on it, the stand's upper cone reaches
/// up to 0.01 under it.
constexpr double IceLevel = -2.5;
/// Lower edge of the walls' outer faces.
constexpr double SkirtLevel = -3.0;
constexpr double FlipperPivot = 4.5;

// Where the side walls stand. The wall segments lie at PuckLevel: the wall test
// measures in three dimensions, so at any other height the offset would eat into the
// radius and let pucks through. A puck then touches a wall at |z| = WallZ when its
// centre comes within 1 of it, and the wall pushes it back to exactly 1.
//
// - Start positions: pucks start at z = -3, -0.5, 2 and -3. The farthest out is 3 from
//   the middle, so a wall clears every start position if WallZ - 3 > 1: WallZ > 4.
//   (A wall at |z| = 4.5 would clear them by 0.5, but would cut through the pivots'
//   round ends, which reach |z| = 5.)
// - Pivots: at each end the flipper's tested side edge starts at its base corner, 0.5
//   in from the pivot (|x| = 4, |z| = 4.5), and runs to its tip at |z| = 1.75; the
//   round pivot end is only drawn. A puck held against a wall has its centre at
//   |z| = WallZ - 1, and it slides past the base corner untouched only if that is
//   more than 1 beyond the corner, |z| > 5.5. So WallZ - 1 <= 5.5: WallZ <= 6.5.
// - Within 4 < WallZ <= 6.5 we take 5: the pivots' round ends (radius 0.5 around
//   |z| = 4.5) then just meet the walls' inner top edges, so what the player sees is
//   what the collision world tests, with no gap and no overlap. A puck against a wall
//   (centre at |z| = 4) passing the flippers meets the side edge 0.5 from its base.
constexpr double WallZ = 5.0;
// The goal mouth. The goal test scores a puck whose centre has z + 1.5 below the z of
// vertex 7 and z - 1.5 above that of vertex 9. The walls push puck centres back to
// |z| = WallZ - 1 = 4, but within a frame a puck moves up to one step (at most 1, the
// step's bound) before any test, so a puck crossing a goal line diagonally near a wall
// can be anywhere up to the wall line itself, |z| < WallZ. Past the wall segments' ends
// no wall catches it, and a puck past a goal line outside the mouth drifts off for
// good. So the mouth must cover every centre between the walls: the bounds stand at
// WallZ + 1.5 = 6.5, the ice runs on under the walls to there (the walls' inner faces
// lean in over it, from the top edge at 5 down to the ice at 6.5), and the wall is as
// thick, so its outer face covers the ice's edge.
constexpr double IceEdgeZ = WallZ + 1.5;
constexpr double WallThickness = IceEdgeZ - WallZ;
// The goal lines: the board's ends, beyond the pivots (|x| = 4.5) and behind their round
// ends (|x| = 5), so the flippers stand wholly on the board.
constexpr double GoalLineX = 5.5;

static_assert(WallZ - 3.0 > PuckRadius, "a puck at its start would touch a wall");
static_assert((WallZ - PuckRadius) - FlipperPivot <= PuckRadius,
              "a puck could slip between a pivot and a wall");
static_assert(IceEdgeZ - 1.5 >= WallZ, "a puck between the walls could pass a goal line unscored");
static_assert(GoalLineX > FlipperPivot + 0.5, "the flippers must stand on the board");

/// The board: one quad strip of 16 vertices in 8 pairs running from the +z side to the
/// -z side, even vertex at the low-x end and odd at the high-x end. Pairs 0-2 are the
/// +z wall (outer face, top), pair 2 its inner top edge, which is the wall segment the
/// collision world reads; pairs 3-4 are the ice; pairs 5-7 mirror 0-2 on the -z side.
/// Vertex 7 and 9 bound the goal mouth; the x of vertex 8 and 7 are the goal lines.
Mesh Board() {
    // (y, z) of each pair on the +z side; the -z side mirrors it.
    const double profile[4][2] = {
        {SkirtLevel, WallZ + WallThickness}, // outer face, bottom
        {PuckLevel, WallZ + WallThickness},  // outer face, top
        {PuckLevel, WallZ},                  // inner top edge: the wall segment
        {IceLevel, IceEdgeZ},                // ice under the wall: the goal-mouth bound
    };
    // Normals. Every quad of the strip faces out of the wall or up from the ice, as its
    // winding does. The ice is flat and the outer face plain; the top rounds smoothly
    // from the outer face over to the inner face, as a rail would. The inner face leans
    // in over the ice and faces down toward it.
    const Point up = {0.0, 1.0, 0.0};
    const Point outward = {0.0, 0.0, 1.0};
    const Point inner = Unit({0.0, -(IceEdgeZ - WallZ), -(PuckLevel - IceLevel)});
    const Point normals[4] = {outward, Unit(outward + up), Unit(up + inner), up};
    Mesh board;
    for (int pair = 0; pair < 8; ++pair) {
        const bool far = pair >= 4;
        const int row = far ? 7 - pair : pair;
        const double sign = far ? -1.0 : 1.0;
        const Point normal = {normals[row].x, normals[row].y, normals[row].z * sign};
        for (double x : {-GoalLineX, GoalLineX}) {
            board.vertices.push_back({x, profile[row][0], profile[row][1] * sign});
            board.normals.push_back(normal);
        }
    }
    return board;
}

// The room: a hall of arched corridor openings around the table. It encloses the
// board, the stand (down to the floor at y = -10, where it stands), the four coloured
// lights at (+-19, 9, +-19), the spot light's marker at (0, 19, 0) and the camera all
// through the opening glide: the eye starts near (0, 16.8, 37.7) and settles near
// (0, 4.4, 19.4), looking 10 degrees down. From anywhere on that path the farthest
// corner of the room is about 77 deep in view, inside the far plane at 100.
constexpr double RoomLeft = -32.0;
constexpr double RoomRight = 32.0;
constexpr double RoomBack = -36.0;
constexpr double RoomFront = 44.0;
constexpr double RoomFloor = -10.0;
constexpr double RoomCeiling = 22.0;
/// Each wall panel shows one corridor opening; 16 wide by 32 high as the picture is.
constexpr double PanelWidth = 16.0;
/// Floor and ceiling are narrow boards running the length of the room. Each shows the
/// whole picture squeezed across its width, which reads as a fine striped carpet; wider
/// boards show arches and pilasters underfoot.
constexpr double PlankWidth = 0.5;

/// One quad as seen from inside the room: `origin` is its lower left corner as seen,
/// `right` and `up` span it. The vertices go lower right, upper right, upper left,
/// lower left, and so take the texture corners (0, 0), (0, 1), (1, 1), (1, 0): counter-
/// clockwise as seen, so the front face and the normal look into the room, and the
/// picture appears mirrored left to right (the corridor is stored mirrored to match).
void AddQuad(Mesh& room, Point origin, Point right, Point up) {
    const Point normal = Unit(Cross(right, up));
    for (const Point& corner : {origin + right, origin + right + up, origin + up, origin}) {
        room.vertices.push_back(corner);
        room.normals.push_back(normal);
    }
}

Mesh Room() {
    Mesh room;
    const double height = RoomCeiling - RoomFloor;
    const Point up = {0.0, height, 0.0};
    const Point alongX = {PanelWidth, 0.0, 0.0};
    const Point alongZ = {0.0, 0.0, PanelWidth};
    // The far wall first (what the camera looks at), then on round the room.
    for (double x = RoomLeft; x < RoomRight; x += PanelWidth) {
        AddQuad(room, {x, RoomFloor, RoomBack}, alongX, up);
    }
    for (double z = RoomBack; z < RoomFront; z += PanelWidth) {
        AddQuad(room, {RoomRight, RoomFloor, z}, alongZ, up);
    }
    for (double x = RoomRight; x > RoomLeft; x -= PanelWidth) {
        AddQuad(room, {x, RoomFloor, RoomFront}, alongX * -1.0, up);
    }
    for (double z = RoomFront; z > RoomBack; z -= PanelWidth) {
        AddQuad(room, {RoomLeft, RoomFloor, z}, alongZ * -1.0, up);
    }
    const Point plank = {PlankWidth, 0.0, 0.0};
    const Point length = {0.0, 0.0, RoomFront - RoomBack};
    for (double x = RoomLeft; x < RoomRight; x += PlankWidth) {
        AddQuad(room, {x, RoomFloor, RoomFront}, plank, length * -1.0);
        AddQuad(room, {x, RoomCeiling, RoomBack}, plank, length);
    }
    return room;
}

// ---------------------------------------------------------------------------------------
// The corridor: one arched opening in a panelled wall, with a vaulted corridor running
// away behind it to a bright window. Panels stand side by side along the room's walls,
// so the left and right edges are half pilasters that join up.

namespace corridor {

// The picture in its own units: X from 0 to 1 across, Y from 0 to 2 up.
constexpr double OpeningHalfWidth = 0.33;
constexpr double OpeningBottom = 0.07;
constexpr double SpringLine = 1.5; ///< where the arch starts
constexpr double CasingWidth = 0.055;
constexpr double PilasterWidth = 0.045;
constexpr double CorniceBottom = 1.94;
constexpr double DadoTop = 0.46;

// The corridor behind, in metres, seen from an eye on the opening's centre line.
constexpr double Metres = 2.2;     ///< metres per picture unit at the opening
constexpr double EyeY = 0.72;      ///< picture height of the vanishing point
constexpr double PlaneDepth = 2.0; ///< the opening's distance from the eye
constexpr double Length = 18.0;    ///< depth of the far wall
constexpr double HalfWidth = OpeningHalfWidth * Metres;
constexpr double FloorY = (OpeningBottom - EyeY) * Metres;
constexpr double VaultY = (SpringLine - EyeY) * Metres; ///< the vault's axis
constexpr double LampSpacing = 3.0;
constexpr double LampRadius = 0.11;
constexpr double LampY = VaultY + HalfWidth - 0.5;

const Colour Sandstone = Rgb(206, 190, 160);
const Colour Plaster = Rgb(224, 208, 170);
const Colour DarkWood = Rgb(92, 52, 28);
const Colour LightWood = Rgb(150, 96, 52);
const Colour Damask = Rgb(36, 84, 72);
const Colour DamaskLight = Rgb(58, 112, 96);
const Colour Carpet = Rgb(120, 16, 22);
const Colour Gold = Rgb(212, 168, 72);
const Colour MarbleLight = Rgb(226, 214, 190);
const Colour MarbleDark = Rgb(140, 86, 56);
const Colour LampGlow = Rgb(255, 236, 190);
const Colour Daylight = Rgb(222, 236, 255);
const Colour Haze = Rgb(40, 30, 24);

/// How much light reaches a point inside the corridor.
Colour Lighting(Point p) {
    Colour light = Rgb(255, 244, 225) * 0.4;
    for (double z = LampSpacing / 2.0; z < Length; z += LampSpacing) {
        const Point d = p - Point{0.0, LampY, z};
        light = light + LampGlow * (0.75 / (1.0 + (d.x * d.x + d.y * d.y + d.z * d.z) * 0.9));
    }
    const double toWindow = Length - p.z;
    return light + Daylight * (0.55 / (1.0 + toWindow * toWindow * 0.06));
}

/// Wood panelling between two heights: raised panels `pitch` apart along `along`.
Colour Panelling(double along, double height, double bottom, double top, double pitch) {
    const double rail = 0.07 * (top - bottom);
    if (height > top - rail) {
        return LightWood * (0.9 + 0.2 * SmoothStep(top - rail, top, height));
    }
    if (height < bottom + rail) {
        return DarkWood * 0.8;
    }
    const double inPanel = along / pitch - std::floor(along / pitch);
    const double frame = std::fmin(inPanel, 1.0 - inPanel) * pitch;
    const double edge = std::fmin(height - bottom - rail, top - rail - height);
    const double border = std::fmin(frame, edge);
    const double grain = 0.9 + 0.1 * Noise(along * 3.0, height * 40.0, 7);
    if (border < 0.06 * pitch) {
        return DarkWood * (0.85 * grain);
    }
    return Mix(DarkWood, LightWood, 0.35) * grain * (border < 0.08 * pitch ? 0.7 : 1.0);
}

Colour FloorSurface(Point p) {
    // The pattern fades with depth so the far end does not shimmer.
    const double detail = 1.0 - SmoothStep(7.0, 16.0, p.z);
    const double ax = std::fabs(p.x);
    if (ax < 0.42) {
        const double border = Line(std::fabs(ax - 0.36), 0.018, 0.006);
        const double diamonds =
            std::fabs(p.x * 6.0) + std::fabs(p.z * 3.0 - std::floor(p.z * 3.0) - 0.5) * 2.0;
        const double motif = Line(std::fabs(diamonds - std::floor(diamonds) - 0.5), 0.08, 0.05) * detail;
        return Mix(Carpet * (1.0 + 0.25 * motif), Gold, border * (0.4 + 0.6 * detail));
    }
    const int tile = static_cast<int>(std::floor(p.z / 0.34)) & 1;
    const Colour marble = tile ? MarbleLight : MarbleDark;
    const double veins = Fractal(p.x * 4.0 + 30.0, p.z * 4.0, 11);
    return Mix(Mix(MarbleLight, MarbleDark, 0.5), marble * (0.9 + 0.2 * veins), detail);
}

/// A door centred at `centre` along the wall, 1 m wide and 2.2 m high.
bool DoorSurface(double along, double height, double centre, Colour& out) {
    const double dx = std::fabs(along - centre);
    const double top = FloorY + 2.2;
    if (dx > 0.58 || height > top + 0.08) {
        return false;
    }
    if (dx > 0.5 || height > top) {
        out = LightWood * 0.95;
        return true;
    }
    const double leafX = dx / 0.5;
    const double leafY = (height - FloorY) / 2.2;
    const bool panel =
        leafX > 0.18 && leafX < 0.82 && ((leafY > 0.08 && leafY < 0.45) || (leafY > 0.55 && leafY < 0.92));
    out = DarkWood * (panel ? 1.15 : 0.8);
    const double knob =
        std::sqrt((dx - 0.4) * (dx - 0.4) + (height - FloorY - 1.0) * (height - FloorY - 1.0));
    out = Mix(out, Gold, Line(knob, 0.03, 0.01));
    return true;
}

Colour WallSurface(Point p) {
    const double side = p.x < 0.0 ? 0.0 : 1.5; // doors alternate between the walls
    Colour door;
    for (double centre = 3.0 + side; centre < Length - 1.0; centre += 3.0) {
        if (DoorSurface(p.z, p.y, centre, door)) {
            return door;
        }
    }
    if (p.y < FloorY + 1.0) {
        return Panelling(p.z, p.y, FloorY, FloorY + 1.0, 0.75);
    }
    const double cornice = SmoothStep(VaultY - 0.12, VaultY - 0.1, p.y);
    const double plaster = 0.92 + 0.08 * Fractal(p.z * 2.0, p.y * 2.0, 5);
    return Mix(Plaster * plaster, Sandstone * 0.85, cornice);
}

Colour VaultSurface(Point p) {
    const double rib = p.z / LampSpacing - std::floor(p.z / LampSpacing);
    const double ribLine = Line(std::fabs(rib - 0.5) * LampSpacing, 0.09, 0.01);
    const double plaster = 0.94 + 0.06 * Fractal(p.z * 2.0, p.x * 4.0, 9);
    return Mix(Plaster * plaster, Sandstone * 0.8, ribLine * (1.0 - SmoothStep(9.0, 17.0, p.z)));
}

/// The far wall and its tall arched window full of daylight.
Colour EndSurface(Point p, bool& lit) {
    const double windowHalf = 0.4;
    const double windowSpring = VaultY - 0.1;
    const double ax = std::fabs(p.x);
    double outside = ax - windowHalf;
    if (p.y > windowSpring) {
        outside = std::sqrt(ax * ax + (p.y - windowSpring) * (p.y - windowSpring)) - windowHalf;
    }
    outside = std::fmax(outside, FloorY + 0.5 - p.y);
    if (outside < 0.0) {
        lit = true;
        const double bars =
            std::fmax(Line(ax, 0.025, 0.01), Line(std::fabs(p.y - (FloorY + 1.8)), 0.025, 0.01));
        const Colour sky = Mix(Daylight, Rgb(255, 255, 255), SmoothStep(FloorY, VaultY + 0.4, p.y));
        return Mix(sky, DarkWood, bars * 0.8);
    }
    lit = false;
    return Mix(Sandstone, Plaster, SmoothStep(0.0, 0.08, outside));
}

/// What an eye at the origin sees along (dx, dy, 1).
Colour CorridorView(double dx, double dy) {
    const Point ray = {dx, dy, 1.0};
    double nearest = Length;
    int surface = 3; // 0 floor, 1 wall, 2 vault, 3 far wall
    if (dy < 0.0 && FloorY / dy < nearest) {
        nearest = FloorY / dy;
        surface = 0;
    }
    if (dx != 0.0) {
        const double s = HalfWidth / std::fabs(dx);
        if (s < nearest && dy * s <= VaultY) {
            nearest = s;
            surface = 1;
        }
    }
    // The vault: x^2 + (y - VaultY)^2 = HalfWidth^2 above the spring line.
    const double a = dx * dx + dy * dy;
    const double b = -2.0 * dy * VaultY;
    const double c = VaultY * VaultY - HalfWidth * HalfWidth;
    const double disc = b * b - 4.0 * a * c;
    if (disc >= 0.0) {
        const double s = (-b + std::sqrt(disc)) / (2.0 * a);
        if (s > 0.0 && s < nearest && dy * s >= VaultY) {
            nearest = s;
            surface = 2;
        }
    }
    const Point p = ray * nearest;
    bool lit = false;
    Colour base;
    double occlusion = 1.0;
    switch (surface) {
    case 0:
        base = FloorSurface(p);
        occlusion = 0.6 + 0.4 * SmoothStep(0.0, 0.3, HalfWidth - std::fabs(p.x));
        break;
    case 1:
        base = WallSurface(p);
        occlusion = 0.6 + 0.4 * SmoothStep(0.0, 0.3, p.y - FloorY);
        break;
    case 2:
        base = VaultSurface(p);
        break;
    default:
        base = EndSurface(p, lit);
        break;
    }
    Colour colour = lit ? base : base * Lighting(p) * occlusion;
    const double haze = 1.0 - 1.0 / (1.0 + (p.z / 20.0) * (p.z / 20.0));
    colour = Mix(colour, Haze, lit ? haze * 0.3 : haze);
    // The hanging lamps: glowing globes under the vault's crown, in front of the surface.
    for (double z = LampSpacing / 2.0; z < p.z; z += LampSpacing) {
        const double along = (LampY * dy + z) / (a + 1.0);
        const Point miss = ray * along - Point{0.0, LampY, z};
        const double d = std::sqrt(miss.x * miss.x + miss.y * miss.y + miss.z * miss.z);
        colour = Mix(colour, LampGlow * 1.2, Line(d, LampRadius, LampRadius * 0.3));
        colour = colour + LampGlow * (0.25 / (1.0 + d * d * 400.0));
    }
    return colour;
}

/// Outward distance from the opening's outline (negative inside), and the outline's
/// outward direction there.
double OpeningDistance(double x, double y, double& nx, double& ny) {
    const double dx = x - 0.5;
    double d;
    if (y > SpringLine) {
        const double r = std::sqrt(dx * dx + (y - SpringLine) * (y - SpringLine));
        d = r - OpeningHalfWidth;
        nx = r > 0.0 ? dx / r : 0.0;
        ny = r > 0.0 ? (y - SpringLine) / r : 1.0;
    } else {
        d = std::fabs(dx) - OpeningHalfWidth;
        nx = dx < 0.0 ? -1.0 : 1.0;
        ny = 0.0;
    }
    if (OpeningBottom - y > d) {
        d = OpeningBottom - y;
        nx = 0.0;
        ny = -1.0;
    }
    return d;
}

/// The moulded stone casing round the opening; `p` runs from 0 at the opening to 1 at
/// the wall. Light falls from the upper left.
Colour Casing(double p, double nx, double ny) {
    const double facing = -0.6 * nx + 0.8 * ny; // how much the outline faces the light
    double slope = 0.0;
    double shade = 1.0;
    if (p < 0.12) {
        shade = 0.62;
    } else if (p < 0.58) {
        slope = 1.0 - 2.0 * (p - 0.12) / 0.46;
    } else if (p < 0.7) {
        shade = 0.7;
    } else {
        slope = -0.2;
    }
    return Sandstone * (shade * (0.9 + 0.3 * slope * facing));
}

Colour Pilaster(double across, double y) {
    // `across` runs from 0 at the pilaster's centre line to 1 at its edge.
    if (y < 0.1 || y > CorniceBottom - 0.06) {
        return Sandstone * (0.85 + 0.15 * (1.0 - across));
    }
    const double flute = Cos(across * Pi * 2.5);
    return Sandstone * (0.82 + 0.14 * flute) * (across > 0.92 ? 0.75 : 1.0);
}

Colour Cornice(double y) {
    const double band = (y - CorniceBottom) / (2.0 - CorniceBottom);
    const double steps[] = {0.92, 0.7, 1.0, 0.8, 1.05, 0.75};
    return Sandstone * steps[static_cast<int>(Clamp(band * 6.0, 0.0, 5.0))];
}

Colour WallOutside(double x, double y) {
    if (y < 0.05) {
        return DarkWood * 0.75;
    }
    if (y < DadoTop) {
        return Panelling(x, y, 0.05, DadoTop, 0.29);
    }
    const double cx = x / 0.1 - std::floor(x / 0.1) - 0.5;
    const double cy = y / 0.14 - std::floor(y / 0.14) - 0.5;
    const double motif = 0.5 + 0.5 * Cos(2.0 * Pi * (cx + cy)) * Cos(2.0 * Pi * (cx - cy));
    const double flower = Line(std::sqrt(cx * cx + cy * cy * 0.7), 0.12, 0.04);
    return Mix(Damask, DamaskLight, SmoothStep(0.55, 0.95, motif) * 0.8 + flower * 0.2);
}

Colour Shade(double x, double y) {
    const double fromEdge = std::fmin(x, 1.0 - x);
    if (y > CorniceBottom) {
        return Cornice(y);
    }
    if (fromEdge < PilasterWidth) {
        return Pilaster(1.0 - fromEdge / PilasterWidth, y);
    }
    double nx;
    double ny;
    const double d = OpeningDistance(x, y, nx, ny);
    if (d < 0.0) {
        return RollOff(CorridorView((x - 0.5) * Metres / PlaneDepth, (y - EyeY) * Metres / PlaneDepth));
    }
    // The keystone at the top of the arch.
    const double keyHalf = 0.03 + (y - SpringLine - OpeningHalfWidth) * 0.35;
    if (y > SpringLine + OpeningHalfWidth - 0.01 && y < SpringLine + OpeningHalfWidth + CasingWidth + 0.03 &&
        std::fabs(x - 0.5) < keyHalf) {
        return Sandstone * (std::fabs(x - 0.5) > keyHalf - 0.006 ? 0.7 : 1.05);
    }
    if (d < CasingWidth) {
        return Casing(d / CasingWidth, nx, ny);
    }
    return WallOutside(x, y);
}

/// Stored mirrored: the room's quads show their picture mirrored (see AddQuad).
Colour ShadeMirrored(double u, double v) {
    return Shade(1.0 - u, v * 2.0);
}

} // namespace corridor

// ---------------------------------------------------------------------------------------
// The board: the strip's texture runs t (v here) along the pairs, from the +z side's
// outer face over the +z wall, across the ice and over the -z wall, with s (u) across
// each pair from the low-x end to the high-x end. So every marking is placed by working
// out where on the board each pixel lands, band by band.

namespace board {

// t of each pair, as the board's texture table gives it.
constexpr double PairT[8] = {0.0, 0.08, 0.16, 0.24, 0.72, 0.8, 0.88, 1.0};

const Colour Ice = Rgb(232, 240, 250);
const Colour MarkRed = Rgb(200, 28, 36);
const Colour MarkBlue = Rgb(28, 70, 180);
const Colour CreaseBlue = Rgb(150, 196, 240);
const Colour Boards = Rgb(246, 246, 240);
const Colour KickPlate = Rgb(236, 188, 40);
const Colour Rail = Rgb(186, 24, 30);
const Colour Navy = Rgb(20, 32, 78);
const Colour Gold = Rgb(226, 180, 70);

/// A faint pattern of skate-like scratches: a few straight strokes per unit cell.
double Scratches(double x, double z) {
    double mark = 0.0;
    const double cx = std::floor(x);
    const double cz = std::floor(z);
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const auto ix = static_cast<std::int32_t>(cx) + dx;
            const auto iz = static_cast<std::int32_t>(cz) + dz;
            const double ax = ix + HashUnit(ix, iz, 21);
            const double az = iz + HashUnit(ix, iz, 22);
            const double angle = HashUnit(ix, iz, 23) * Pi;
            const double length = 0.4 + 0.8 * HashUnit(ix, iz, 24);
            const double bx = ax + Cos(angle) * length;
            const double bz = az + Sin(angle) * length;
            const double d = SegmentDistance2D(x, z, ax, az, bx, bz);
            mark = std::fmax(mark, Line(d, 0.008, 0.006) * (0.3 + 0.7 * HashUnit(ix, iz, 25)));
        }
    }
    return mark;
}

/// The playing surface at world (x, z).
Colour IceAt(double x, double z) {
    const double cloud = Fractal(x * 0.8 + 40.0, z * 0.8, 31);
    Colour c = Ice * (0.95 + 0.06 * cloud);
    c = Mix(c, Rgb(255, 255, 255), Scratches(x * 1.3, z * 1.3) * 0.55);
    const double ax = std::fabs(x);
    const double az = std::fabs(z);
    // Goal areas: a crease in front of each goal line, between the flippers' tips.
    const double crease = std::sqrt((ax - GoalLineX) * (ax - GoalLineX) + z * z);
    c = Mix(c, CreaseBlue, (1.0 - SmoothStep(1.97, 2.0, crease)) * 0.85);
    c = Mix(c, MarkRed, Line(std::fabs(crease - 2.0), 0.05, 0.012));
    c = Mix(c, MarkRed, SmoothStep(GoalLineX - 0.2, GoalLineX - 0.18, ax));
    // The reach of each flipper: a dashed quarter arc round its pivot, and a pad under it.
    const double px = ax - FlipperPivot;
    const double pz = az - FlipperPivot;
    const double fromPivot = std::sqrt(px * px + pz * pz);
    const double dash = Cos(Atan2(pz, px) * 28.0);
    if (px <= 0.05 && pz <= 0.05) {
        c = Mix(c, MarkBlue,
                Line(std::fabs(fromPivot - 3.0), 0.025, 0.01) * SmoothStep(-0.2, 0.2, dash) * 0.6);
    }
    c = Mix(c, Rgb(170, 186, 210), 1.0 - SmoothStep(0.66, 0.69, fromPivot));
    c = Mix(c, MarkRed, Line(std::fabs(fromPivot - 0.68), 0.03, 0.01));
    // Blue lines, the centre line and the centre circle with its spot.
    c = Mix(c, MarkBlue, Line(std::fabs(ax - 2.0), 0.08, 0.012));
    c = Mix(c, MarkRed, Line(ax, 0.09, 0.012));
    const double fromCentre = std::sqrt(x * x + z * z);
    c = Mix(c, MarkBlue, Line(std::fabs(fromCentre - 1.6), 0.05, 0.012));
    c = Mix(c, MarkBlue, Line(fromCentre, 0.16, 0.012));
    // The walls' shade on the ice along their feet.
    return c * (1.0 - 0.15 * SmoothStep(WallZ - 0.6, WallZ, az));
}

/// A wall's inner face: white boards with seams and a yellow kick plate at the foot.
/// `down` runs from 0 at the top edge to 1 at the ice.
Colour InnerFace(double x, double down) {
    if (down > 0.78) {
        return KickPlate * (0.95 - 0.15 * SmoothStep(0.9, 1.0, down));
    }
    const double seam = Line(std::fabs(x / 1.375 - std::floor(x / 1.375 + 0.5)) * 1.375, 0.012, 0.006);
    Colour c = Boards * (1.0 - 0.25 * seam);
    return Mix(c, MarkBlue, Line(std::fabs(down - 0.08), 0.03, 0.008));
}

/// A wall's top rail; `across` runs from 0 at the outer edge to 1 at the inner edge.
Colour Cap(double across) {
    const double edge = std::fmin(across, 1.0 - across);
    Colour c = Rail * (0.75 + 0.25 * SmoothStep(0.0, 0.25, edge));
    return Mix(c, Rgb(250, 250, 250), Line(std::fabs(across - 0.5), 0.05, 0.02));
}

/// A wall's outer face with the game's name; `up` runs from 0 at the foot to 1 at the
/// top, and x as a viewer standing outside that wall sees it, left to right.
Colour OuterFace(double x, double up) {
    Colour c = Navy * (0.8 + 0.2 * up);
    c = Mix(c, Gold, Line(std::fabs(up - 0.14), 0.018, 0.008) + Line(std::fabs(up - 0.86), 0.018, 0.008));
    const char* name = "RINKVANE";
    const double cell = 0.62 / 7.0 * 1.5; // letters 0.62 of the face high; the face is 1.5 high
    const double tx = x / cell + TextWidth(name) / 2.0;
    const double ty = (up - 0.19) * 1.5 / cell;
    c = Mix(c, Gold, TextCoverage(name, tx, ty));
    // A diamond each side of the name.
    for (double side : {-1.0, 1.0}) {
        const double dx = std::fabs(x - side * (TextWidth(name) / 2.0 * cell + 0.6));
        const double dy = std::fabs(up - 0.5) * 1.5;
        c = Mix(c, Gold, 1.0 - SmoothStep(0.17, 0.19, dx + dy));
    }
    return c;
}

Colour Shade(double u, double v) {
    const double x = -GoalLineX + 2.0 * GoalLineX * u;
    auto within = [v](int pair) { return (v - PairT[pair]) / (PairT[pair + 1] - PairT[pair]); };
    if (v < PairT[1]) {
        return OuterFace(x, within(0));
    }
    if (v < PairT[2]) {
        return Cap(within(1));
    }
    if (v < PairT[3]) {
        return InnerFace(x, within(2));
    }
    if (v <= PairT[4]) {
        return IceAt(x, IceEdgeZ - 2.0 * IceEdgeZ * within(3));
    }
    if (v <= PairT[5]) {
        return InnerFace(x, 1.0 - within(4));
    }
    if (v <= PairT[6]) {
        return Cap(1.0 - within(5));
    }
    // Seen from beyond the -z wall, left is +x and up is toward pair 6.
    return OuterFace(-x, 1.0 - within(6));
}

} // namespace board

// ---------------------------------------------------------------------------------------
// The puck: black rubber with a gold rim and a four-vaned emblem. The cap shows the
// inscribed disc; the side shows the whole picture wrapped round, so the corners carry
// a knurled edge.

namespace puck {

const Colour Rubber = Rgb(22, 22, 26);
const Colour Gold = Rgb(222, 174, 66);
const Colour Ember = Rgb(214, 74, 28);

Colour Shade(double u, double v) {
    const double x = u * 2.0 - 1.0;
    const double y = v * 2.0 - 1.0;
    const double r = std::sqrt(x * x + y * y);
    const double grain = 0.9 + 0.2 * Noise(u * 90.0, v * 90.0, 41);
    if (r > 1.0) {
        const double knurl = 0.5 + 0.5 * Cos(u * 2.0 * Pi * 48.0);
        return Rubber * (grain * (0.8 + 0.7 * knurl));
    }
    Colour c = Rubber * grain;
    c = Mix(c, Gold, Line(std::fabs(r - 0.895), 0.035, 0.01));
    const double angle = Atan2(y, x);
    // Sixteen studs round the rim.
    const double stud = angle / (2.0 * Pi) * 16.0;
    const double studAngle = (std::floor(stud) + 0.5) * 2.0 * Pi / 16.0;
    const double sx = x - 0.78 * Cos(studAngle);
    const double sy = y - 0.78 * Sin(studAngle);
    c = Mix(c, Gold * 0.85, Line(std::sqrt(sx * sx + sy * sy), 0.035, 0.01));
    // Four vanes sweeping round a hub, alternately gold and ember.
    if (r > 0.1 && r < 0.66) {
        const double swept = angle - r * 2.2;
        const double turn = swept / (Pi / 2.0) - std::floor(swept / (Pi / 2.0));
        const int vane = static_cast<int>(std::floor(swept / (Pi / 2.0))) & 1;
        const double width = 0.42 * (1.0 - (r - 0.1) / 0.56 * 0.55);
        const double inside = Line(std::fabs(turn - 0.5) * 2.0, width, 0.03 / (r + 0.2));
        const double rimFade = 1.0 - SmoothStep(0.62, 0.66, r);
        c = Mix(c, (vane ? Ember : Gold) * (0.8 + 0.3 * (1.0 - r)), inside * rimFade);
    }
    c = Mix(c, Gold, 1.0 - SmoothStep(0.11, 0.13, r));
    return Mix(c, Rubber, 1.0 - SmoothStep(0.035, 0.05, r));
}

/// Greys for the rubber, golds and embers for the emblem.
const std::vector<Colour> Colours = Palette({{Rgb(0, 0, 0), Rgb(120, 120, 130), 96},
                                             {Rgb(60, 40, 10), Rgb(255, 226, 150), 96},
                                             {Rgb(70, 14, 6), Rgb(250, 110, 40), 64}});

} // namespace puck

// ---------------------------------------------------------------------------------------
// The desktop icon: the puck on the ice of the centre face-off, inside a rounded tile
// edged with the board's rail. u runs right and v up, both over the whole icon; outside
// the tile the icon is transparent.

namespace icon {

constexpr double TileCorner = 0.2;
constexpr double TileMargin = 0.02;
constexpr double RailWidth = 0.06;
constexpr double PuckRadius = 0.28;
/// Board units across the whole icon: the centre circle (radius 1.6) then rings the puck
/// at 0.37 of the icon from its middle, and the blue lines (|x| = 2) just show at the sides.
constexpr double IceAcross = 4.3;

/// Signed distance from (u, v) to the tile's edge, below zero inside: a rounded square.
double TileDistance(double u, double v) {
    const double half = 0.5 - TileMargin - TileCorner;
    const double dx = std::fmax(std::fabs(u - 0.5) - half, 0.0);
    const double dy = std::fmax(std::fabs(v - 0.5) - half, 0.0);
    const double corner = std::sqrt(dx * dx + dy * dy) - TileCorner;
    return dx > 0.0 || dy > 0.0 ? corner
                                : std::fmax(std::fabs(u - 0.5), std::fabs(v - 0.5)) - (0.5 - TileMargin);
}

double Coverage(double u, double v) {
    return TileDistance(u, v) <= 0.0 ? 1.0 : 0.0;
}

/// The icon's colour at (u, v) multiplied by its coverage, so that averaging samples
/// and dividing by the averaged coverage gives the colour of the covered part.
Colour ShadeCovered(double u, double v) {
    const double inside = -TileDistance(u, v);
    if (inside < 0.0) {
        return Colour{};
    }
    if (inside < RailWidth) {
        return board::Cap(inside / RailWidth);
    }
    Colour c = board::IceAt((u - 0.5) * IceAcross, (v - 0.5) * IceAcross);
    // The rail's shade along the ice's edge, as the walls cast it on the board.
    c = c * (1.0 - 0.2 * (1.0 - SmoothStep(RailWidth, RailWidth + 0.05, inside)));
    // A soft shadow down and to the right, as if lit from the upper left.
    const double sx = u - 0.5 - 0.025;
    const double sy = v - 0.5 + 0.035;
    c = c *
        (1.0 - 0.45 * (1.0 - SmoothStep(PuckRadius - 0.02, PuckRadius + 0.05, std::sqrt(sx * sx + sy * sy))));
    const double px = u - 0.5;
    const double py = v - 0.5;
    if (px * px + py * py <= PuckRadius * PuckRadius) {
        return puck::Shade(0.5 + px / (2.0 * PuckRadius), 0.5 + py / (2.0 * PuckRadius));
    }
    return c;
}

/// The icon as 8-bit RGBA, top row first, as PNG stores it.
std::vector<std::uint8_t> Rgba(int size) {
    const int samples = 4;
    const Picture colour = Drawn(size, size, samples, ShadeCovered);
    const Picture coverage = Drawn(size, size, samples, [](double u, double v) {
        const double a = Coverage(u, v);
        return Colour{a, a, a};
    });
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(size) * size * 4);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const double alpha = coverage.At(x, y).r;
            const Colour c = alpha > 0.0 ? colour.At(x, y) * (1.0 / alpha) : Colour{};
            out.push_back(ToByte(c.r));
            out.push_back(ToByte(c.g));
            out.push_back(ToByte(c.b));
            out.push_back(ToByte(alpha));
        }
    }
    return out;
}

} // namespace icon

// ---------------------------------------------------------------------------------------
// The stand's panel: red lacquer between two gold fret borders, with round lattice
// medallions and cloud scrolls. It wraps round both cones (s round, t along), so it
// repeats seamlessly across and reads the same either way up: the lower cone shows it
// upside down.

namespace art {

const Colour Lacquer = Rgb(150, 22, 16);
const Colour DeepLacquer = Rgb(70, 8, 8);
const Colour Ink = Rgb(26, 8, 6);
const Colour Gold = Rgb(230, 184, 80);

/// The nested squares of a fret cell; (a, b) in [0, 1).
double Fret(double a, double b) {
    const double ring = std::fmax(std::fabs(a - 0.5), std::fabs(b - 0.5));
    double mark = Line(std::fabs(ring - 0.4), 0.045, 0.02);
    mark = std::fmax(mark, Line(std::fabs(ring - 0.18), 0.045, 0.02));
    // The bar joining the squares, so the two read as one turning line.
    if (std::fabs(a - 0.5) < 0.05 && b > 0.5 && b < 0.9) {
        mark = std::fmax(mark, 1.0 - SmoothStep(0.04, 0.06, std::fabs(a - 0.5)));
    }
    return mark;
}

/// Distance to an Archimedean spiral of `turns` round (cx, cy), opening by `pitch` a turn.
double Spiral(double x, double y, double cx, double cy, double pitch, double turns) {
    const double dx = x - cx;
    const double dy = y - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > pitch * turns + pitch * 0.5) {
        return 1.0;
    }
    const double angle = Atan2(dy, dx) / (2.0 * Pi) + 0.5;
    const double n = std::floor(r / pitch - angle + 0.5);
    return std::fabs(r - (n + angle) * pitch);
}

/// A cloud scroll centred at (cx, cy): a large curl between two smaller ones.
double Cloud(double x, double y, double cx, double cy, double& fill) {
    const double lobes[3][3] = {{0.0, 0.0, 0.1}, {-0.13, -0.045, 0.065}, {0.13, -0.045, 0.065}};
    double line = 0.0;
    fill = 0.0;
    for (const auto& lobe : lobes) {
        const double lx = cx + lobe[0];
        const double ly = cy + lobe[1];
        const double r = std::sqrt((x - lx) * (x - lx) + (y - ly) * (y - ly));
        fill = std::fmax(fill, 1.0 - SmoothStep(lobe[2] - 0.005, lobe[2] + 0.005, r));
        line = std::fmax(line, Line(std::fabs(r - lobe[2]), 0.008, 0.004));
        line = std::fmax(line, Line(Spiral(x, y, lx, ly, lobe[2] / 2.6, 2.2), 0.007, 0.004) *
                                   (r < lobe[2] ? 1.0 : 0.0));
    }
    // The cloud's tail, trailing off under it.
    const double tail = std::fabs(y - (cy - 0.1 + 0.04 * Cos((x - cx) * 18.0)));
    if (std::fabs(x - cx) < 0.2) {
        line = std::fmax(line, Line(tail, 0.008, 0.004) * (1.0 - SmoothStep(0.15, 0.2, std::fabs(x - cx))));
    }
    return line;
}

Colour Field(double x, double y) {
    // One medallion and one cloud per unit of x; the picture holds four.
    const double local = x - std::floor(x);
    Colour c = Mix(DeepLacquer, Lacquer, 0.55 + 0.45 * SmoothStep(0.2, 0.5, 0.5 - std::fabs(y - 0.5)));
    c = c * (0.93 + 0.1 * Fractal(x * 6.0, y * 6.0, 51));
    const double mx = local - 0.5;
    const double my = y - 0.5;
    const double r = std::sqrt(mx * mx + my * my);
    if (r < 0.255) {
        Colour m = DeepLacquer;
        const double lattice =
            std::fmax(Line(std::fabs((mx + my) * 12.0 - std::floor((mx + my) * 12.0) - 0.5), 0.1, 0.05),
                      Line(std::fabs((mx - my) * 12.0 - std::floor((mx - my) * 12.0) - 0.5), 0.1, 0.05));
        m = Mix(m, Gold * 0.9, lattice * (1.0 - SmoothStep(0.17, 0.18, r)) * SmoothStep(0.09, 0.1, r));
        m = Mix(m, Gold, Line(std::fabs(r - 0.095), 0.012, 0.004) + Line(std::fabs(r - 0.185), 0.012, 0.004));
        m = Mix(m, Gold, 1.0 - SmoothStep(0.04, 0.05, r));
        m = Mix(m, Gold, SmoothStep(0.215, 0.225, r));
        return Mix(c, m, 1.0 - SmoothStep(0.245, 0.255, r));
    }
    // Clouds between the medallions, one above and one below the middle (upside down,
    // they swap places).
    const double cx = local < 0.5 ? local + 1.0 : local;
    for (double cy : {0.62, 0.38}) {
        double fill = 0.0;
        const double flip = cy < 0.5 ? -1.0 : 1.0;
        const double line = Cloud(cx, 0.5 + (y - 0.5) * flip, 1.0, 0.62, fill);
        c = Mix(c, Lacquer * 1.15, fill * 0.6);
        c = Mix(c, Gold, line);
    }
    // Small gold sparks scattered in the field.
    const double sx = local * 8.0 - std::floor(local * 8.0) - 0.5;
    const double sy = y * 8.0 - std::floor(y * 8.0) - 0.5;
    if (HashUnit(static_cast<std::int32_t>(std::floor(x * 8.0)) & 31,
                 static_cast<std::int32_t>(std::floor(y * 8.0)), 61) > 0.6) {
        c = Mix(c, Gold, 1.0 - SmoothStep(0.05, 0.08, std::fabs(sx) + std::fabs(sy)));
    }
    return c;
}

Colour Shade(double u, double v) {
    // Square units: the picture is four units across and one up.
    const double x = u * 4.0;
    const double fromEdge = std::fmin(v, 1.0 - v);
    if (fromEdge < 0.17) {
        const double cell = 0.11;
        const double a = (x / cell) - std::floor(x / cell);
        const double b = (fromEdge - 0.035) / cell;
        Colour c = Ink;
        if (b > 0.0 && b < 1.0) {
            c = Mix(c, Gold * 0.95, Fret(a, v < 0.5 ? b : 1.0 - b));
        }
        c = Mix(c, Gold, Line(std::fabs(fromEdge - 0.015), 0.007, 0.004));
        return Mix(c, Gold, Line(std::fabs(fromEdge - 0.158), 0.009, 0.004));
    }
    return Field(x, v);
}

/// Inks, lacquer reds, golds, and a few browns where gold meets red.
const std::vector<Colour> Colours = Palette({{Rgb(10, 2, 2), Rgb(70, 20, 14), 40},
                                             {Rgb(60, 6, 6), Rgb(200, 40, 30), 96},
                                             {Rgb(80, 50, 16), Rgb(255, 220, 130), 104},
                                             {Rgb(110, 40, 20), Rgb(190, 120, 60), 16}});

} // namespace art

// ---------------------------------------------------------------------------------------
// Writing

/// A number as the geometry files hold it: at most six decimals, no trailing zeros, and
/// never "-0".
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string VertexText(const Mesh& mesh) {
    std::string text = std::to_string(mesh.vertices.size()) + "\n";
    for (const Point& p : mesh.vertices) {
        text += Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + " 1\n";
    }
    return text;
}

std::string NormalText(const Mesh& mesh) {
    std::string text;
    for (const Point& n : mesh.normals) {
        text += Number(n.x) + " " + Number(n.y) + " " + Number(n.z) + "\n";
    }
    return text;
}

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_data: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "make_data: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    return WriteFile(path, text.data(), text.size());
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFile(path, bytes.data(), bytes.size());
}

/// Writes the icon of one size as `folder`/rinkvane.png, making the folder if need be.
bool WriteIcon(const std::string& folder, int size) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_data: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    const std::string path = folder + "/rinkvane.png";
    const std::vector<std::uint8_t> pixels = icon::Rgba(size);
    if (stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) == 0) {
        std::fprintf(stderr, "make_data: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_data <output folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') {
        folder += '/';
    }
    const Mesh room = Room();
    const Mesh board = Board();
    if (board.vertices.size() != SceneGeometry::BoardVertexTotal) {
        std::fprintf(stderr, "make_data: the board must have %u vertices\n", SceneGeometry::BoardVertexTotal);
        return 1;
    }
    bool ok = true;
    ok = WriteText(folder + SceneGeometry::RoomDataFileName, VertexText(room)) && ok;
    ok = WriteText(folder + SceneGeometry::RoomNormalsFileName, NormalText(room)) && ok;
    ok = WriteText(folder + SceneGeometry::BoardDataFileName, VertexText(board)) && ok;
    ok = WriteText(folder + SceneGeometry::BoardNormalsFileName, NormalText(board)) && ok;
    // The corridor fills one 16 x 32 wall panel; the board's ice band gets about as many
    // pixels per unit along z as across; the art wraps a cone four times as round as high.
    ok = WriteBytes(folder + "corridor.bmp", Bmp24(Drawn(256, 512, 3, corridor::ShadeMirrored))) && ok;
    ok = WriteBytes(folder + "chineseart.bmp", Bmp8(Drawn(512, 128, 4, art::Shade), art::Colours)) && ok;
    ok = WriteBytes(folder + "hockeyboard.bmp", Bmp24(Drawn(512, 1024, 3, board::Shade))) && ok;
    ok = WriteBytes(folder + "puck.bmp", Bmp8(Drawn(256, 256, 4, puck::Shade), puck::Colours)) && ok;
    for (int size : {48, 64, 128, 256}) {
        ok = WriteIcon(folder + "icons/" + std::to_string(size) + "x" + std::to_string(size), size) && ok;
    }
    return ok ? 0 : 1;
}
