/*
 * Builds BMP files in memory, hands them to Image and compares the pixels, size, format and error
 * count with values worked out separately. MakeBmp and MakeCoreBmp give the file bytes, while
 * Expected gives the decoded bytes for the same size and palette, so the two must agree on the
 * colour of each position. Refused input is derived from a good file by cutting it or overwriting
 * a header field. Errors go to a program-wide counter, so tests read it before a load and compare
 * afterwards, or run the load inside CaptureReports.
 */
#include "Bmp.h"
#include "Files.h"
#include "Image.h"
#include "Reports.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = BmpBytes;

// Five entries, so index 5 is the first one past the end, which the pixel_past_palette case relies
// on. The last entry is grey but the others are not, so a picture with this palette has to load as
// RGB.
std::vector<Rgb> ColourPalette() {
    return {{255, 0, 0}, {0, 128, 0}, {10, 20, 250}, {7, 7, 9}, {200, 200, 200}};
}

// Eight entries for the core header tests. The decoder takes four fewer than the palette holds, so
// indices 0 to 3 work and index 4 is refused although the file contains it.
std::vector<Rgb> EightColours() {
    std::vector<Rgb> palette = ColourPalette();
    palette.insert(palette.end(), {{1, 2, 3}, {40, 50, 60}, {90, 0, 9}});
    return palette;
}

// A falling ramp: index 0 is 255 and index 255 is 0. Because no index equals its own grey value, a
// loader that returned the raw indices as luminance would fail the comparison.
std::vector<Rgb> GreyPalette() {
    std::vector<Rgb> grey;
    for (int i = 0; i < 256; ++i) {
        const unsigned char v = static_cast<unsigned char>(255 - i);
        grey.push_back({v, v, v});
    }
    return grey;
}

/// An 8-bit BMP of one row with the old 12-byte core header, whose palette entries
/// are three bytes each.
Bytes MakeCoreBmp(const std::vector<Rgb>& palette, const Bytes& row) {
    // The file header takes 14 bytes, the core header 12 and each palette entry 3, so eight
    // colours put the pixels at byte 50.
    const size_t offset = 14 + 12 + 3 * palette.size();
    // BMP rows are padded to a multiple of four bytes, so a row of 5 indices takes 8. The padding
    // stays zero.
    Bytes b(offset + (row.size() + 3) / 4 * 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLe32(b, 2, b.size());
    PutLe32(b, 10, offset);
    PutLe32(b, 14, 12);
    // A core header stores width and height in 16 bits each, followed by the plane count and the
    // bits per pixel.
    PutLe16(b, 18, row.size());
    PutLe16(b, 20, 1);
    PutLe16(b, 22, 1);
    PutLe16(b, 24, 8);
    for (size_t i = 0; i < palette.size(); ++i) {
        // BMP stores colours as blue, green, red, the reverse of the order Expected produces.
        b[26 + 3 * i] = palette[i].b;
        b[26 + 3 * i + 1] = palette[i].g;
        b[26 + 3 * i + 2] = palette[i].r;
    }
    std::copy(row.begin(), row.end(), b.begin() + offset);
    return b;
}

/// What a picture must hold in memory: rows bottom first, tightly packed.
Bytes Expected(int width, int height, int bits, const std::vector<Rgb>& palette, bool grey) {
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The palette is looked up only below 24 bits, so a 24-bit caller may pass an empty
            // one.
            const Rgb c = bits == 24 ? BmpColour(x, y)
                                     : palette[BmpPaletteIndex(x, y, static_cast<int>(palette.size()))];
            // A grey picture has one byte per pixel. Red stands for the three channels, since they
            // are equal in a grey palette.
            pixels.push_back(c.r);
            if (!grey) {
                pixels.push_back(c.g);
                pixels.push_back(c.b);
            }
        }
    }
    return pixels;
}

// One picture that must load. With 8 bits, grey chooses the palette as well as the expected
// format; with 24 bits it must be false, or the test would expect Luminance from a colour file.
struct GoodCase {
    const char* name;
    int width, height, bits;
    bool topDown;
    bool grey;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

class GoodBmp : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodBmp, LoadsBottomRowFirstWithItsFormat) {
    const GoodCase& c = GetParam();
    const std::vector<Rgb> palette = c.bits == 24 ? std::vector<Rgb>{}
                                     : c.grey     ? GreyPalette()
                                                  : ColourPalette();
    const Bytes file = MakeBmp(c.width, c.height, c.bits, c.topDown, palette);
    const unsigned long errors = ReportedErrorCount();

    Image image;
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), c.name));

    EXPECT_EQ(ReportedErrorCount(), errors);
    EXPECT_EQ(image.Width(), c.width);
    EXPECT_EQ(image.Height(), c.height);
    EXPECT_EQ(image.PixelFormat(), c.grey ? Image::Format::Luminance : Image::Format::RGB);
    EXPECT_EQ(image.Components(), c.grey ? 1 : 3);
    const Bytes expected = Expected(c.width, c.height, c.bits, palette, c.grey);
    // Checked with ASSERT because the next line reads through Pixels().
    ASSERT_FALSE(image.Empty());
    // Copies exactly the expected number of bytes, 45 for a 5 by 3 RGB picture, so row padding
    // left in the image would shift later rows and show as a difference.
    EXPECT_EQ(Bytes(image.Pixels(), image.Pixels() + expected.size()), expected);
}

// Widths of 5 and 3 need row padding; none of the sides is a power of two.
INSTANTIATE_TEST_SUITE_P(Bmp, GoodBmp,
                         testing::Values(GoodCase{"rgb24", 5, 3, 24, false, false},
                                         GoodCase{"rgb24_top_down", 5, 3, 24, true, false},
                                         GoodCase{"rgb24_odd_sides", 7, 6, 24, false, false},
                                         GoodCase{"palette8", 5, 3, 8, false, false},
                                         GoodCase{"palette8_top_down", 3, 4, 8, true, false},
                                         GoodCase{"grey8", 5, 3, 8, false, true},
                                         GoodCase{"grey8_top_down", 6, 5, 8, true, true}),
                         [](const testing::TestParamInfo<GoodCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Bmp, TopDownFileGivesTheSamePictureAsBottomUp) {
    const Bytes bottomUp = MakeBmp(6, 4, 24, false);
    const Bytes topDown = MakeBmp(6, 4, 24, true);
    // Guards the test itself: if both files had the same bytes, equal pictures would prove nothing
    // about row order.
    ASSERT_NE(bottomUp, topDown);
    Image a, b;
    ASSERT_TRUE(a.LoadFromMemory(bottomUp.data(), bottomUp.size(), "bottom_up"));
    ASSERT_TRUE(b.LoadFromMemory(topDown.data(), topDown.size(), "top_down"));
    EXPECT_EQ(Bytes(a.Pixels(), a.Pixels() + 6 * 4 * 3), Bytes(b.Pixels(), b.Pixels() + 6 * 4 * 3));
}

TEST(Bmp, PaletteWithOneColouredEntryStaysRgb) {
    std::vector<Rgb> palette = GreyPalette();
    // Entry 200 was 55, 55, 55. A difference of one in a single channel is enough to make the
    // palette coloured.
    palette[200] = {90, 91, 90}; // never used by the pixels, still not a grey palette
    const Bytes file = MakeBmp(4, 2, 8, false, palette);
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), "almost_grey"));
    EXPECT_EQ(image.PixelFormat(), Image::Format::RGB);
    EXPECT_EQ(image.Components(), 3);
}

struct BadCase {
    const char* name;
    Bytes bytes;
    const char* reason; ///< part of the one error line
};

// Takes its argument by value, as do the two helpers below, so the good file a case starts from
// stays unchanged for the next one.
Bytes Truncated(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

Bytes WithField32(Bytes b, size_t at, unsigned long v) {
    PutLe32(b, at, v);
    return b;
}

Bytes WithField16(Bytes b, size_t at, unsigned v) {
    PutLe16(b, at, v);
    return b;
}

// The offsets are those of a BMP with a 40-byte info header: pixel offset at 10, header size at
// 14, width at 18, height at 22, bits per pixel at 28, compression at 30. The absurd size changes
// both sides, because 100000 by 100000 at three bytes a pixel is 30,000,000,000 bytes, more than
// 32 bits can count.
std::vector<BadCase> BadCases() {
    const Bytes good = MakeBmp(5, 3, 24, false);
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const std::string text = "just some text that is not a picture at all";
    return {
        {"empty", {}, "not a BMP picture"},
        {"text", Bytes(text.begin(), text.end()), "not a BMP picture"},
        {"png", png, "not a BMP picture"},
        {"only_magic", {'B', 'M'}, "truncated"},
        {"header_cut", Truncated(good, 30), "truncated"},
        {"last_pixel_cut", Truncated(good, good.size() - 1), "truncated"},
        {"unknown_header", WithField32(good, 14, 77), "not a BMP picture"},
        {"zero_width", WithField32(good, 18, 0), "bad picture size"},
        {"zero_height", WithField32(good, 22, 0), "bad picture size"},
        {"absurd_size", WithField32(WithField32(good, 18, 100000), 22, 100000), "bad picture size"},
        {"sixteen_bits", WithField16(good, 28, 16), "unsupported BMP"},
        {"run_length_compressed", WithField32(good, 30, 1), "unsupported BMP"},
        {"pixels_inside_header", WithField32(good, 10, 20), "not a BMP picture"},
        {"no_palette", WithField16(good, 28, 8), "without a palette"},
        // Index 5 in the first pixel of a five-colour picture.
        {"pixel_past_palette", WithField16(MakeBmp(5, 3, 8, false, ColourPalette()), 54 + 4 * 5, 5),
         "past the end of the palette"},
        // The decoder takes four entries fewer than a core header's palette holds.
        {"core_pixel_past_palette", MakeCoreBmp(EightColours(), {0, 1, 2, 4}), "past the end of the palette"},
    };
}

TEST(Bmp, ColourCountInTheHeaderDoesNotHideColouredEntries) {
    // The header says one colour, a grey one; the decoder still takes every entry
    // before the pixels, so the picture is coloured and must stay RGB.
    const Bytes file = WithField32(WithField32(MakeBmp(5, 3, 8, false, ColourPalette()), 46, 1), 54, 0);
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), "one_colour_said"));
    EXPECT_EQ(image.PixelFormat(), Image::Format::RGB);
    std::vector<Rgb> palette = ColourPalette();
    // Mirrors the entry overwritten in the file, so pixels of index 0 are expected to be black.
    palette[0] = {0, 0, 0};
    const Bytes expected = Expected(5, 3, 8, palette, false);
    EXPECT_EQ(Bytes(image.Pixels(), image.Pixels() + expected.size()), expected);
}

TEST(Bmp, CoreHeaderPaletteGivesItsColours) {
    // The four pixels use indices 0 to 3 out of order, so swapped or shifted palette entries show
    // up in the result.
    const Bytes file = MakeCoreBmp(EightColours(), {3, 0, 2, 1});
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), "core"));
    EXPECT_EQ(image.PixelFormat(), Image::Format::RGB);
    Bytes expected;
    for (int index : {3, 0, 2, 1}) {
        const Rgb c = EightColours()[index];
        expected.insert(expected.end(), {c.r, c.g, c.b});
    }
    EXPECT_EQ(Bytes(image.Pixels(), image.Pixels() + 12), expected);
}

TEST(Bmp, BadBytesLeaveTheImageEmptyWithOneErrorNamingFileAndReason) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.name);
        Image image;
        // Starts as true, so the check below passes only if the load ran and returned false.
        bool loaded = true;
        const Reports said =
            CaptureReports([&] { loaded = image.LoadFromMemory(c.bytes.data(), c.bytes.size(), c.name); });
        const std::string& message = said.text;
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(image.Empty());
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.Height(), 0);
        EXPECT_EQ(image.PixelFormat(), Image::Format::None);
        EXPECT_EQ(said.count, 1u);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // line begins with the program's prefix and the file name.
        EXPECT_EQ(message.rfind(std::string("rinkvane: ") + c.name + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(Bmp, EveryTruncationAndHeaderCorruptionIsRefusedWithoutHarm) {
    // Every cut of a valid palettised file must be refused; single corrupted
    // header bytes may happen to give a valid picture, but never a crash, and
    // a refusal always comes with exactly one error line.
    const Bytes good = MakeBmp(5, 3, 8, false, ColourPalette());
    // Keeps the error lines of the many refused loads out of the test output.
    testing::internal::CaptureStderr();
    for (size_t size = 0; size < good.size(); ++size) {
        const unsigned long errors = ReportedErrorCount();
        Image image;
        EXPECT_FALSE(image.LoadFromMemory(good.data(), size, "cut")) << size;
        EXPECT_EQ(ReportedErrorCount(), errors + 1) << size;
    }
    // A fixed seed repeats the same corruptions on each run with the same C library, so a failing
    // round can be found again.
    srand(7);
    for (int round = 0; round < 2000; ++round) {
        Bytes bad = good;
        // Hits one of the 54 header bytes and leaves palette and pixels alone. The new value may
        // equal the old one, in which case the file is still good.
        bad[rand() % 54] = static_cast<unsigned char>(rand());
        const unsigned long errors = ReportedErrorCount();
        Image image;
        const bool loaded = image.LoadFromMemory(bad.data(), bad.size(), "flipped");
        EXPECT_EQ(ReportedErrorCount(), errors + (loaded ? 0 : 1));
        EXPECT_EQ(image.Empty(), !loaded);
    }
    testing::internal::GetCapturedStderr();
}

TEST(Bmp, LoadReadsTheFileAndReportsAMissingOne) {
    const ScratchFolder folder;
    const std::string path = folder.Path("image.bmp");
    ASSERT_TRUE(WriteFileBytes(path, MakeBmp(5, 3, 24, false)));

    Image image;
    ASSERT_TRUE(image.Load(path.c_str()));
    EXPECT_EQ(Bytes(image.Pixels(), image.Pixels() + 45), Expected(5, 3, 24, {}, false));
    // With the file gone, the same path and the same Image object serve for the failing load.
    std::remove(path.c_str());

    // A failed load also drops what was there before.
    const Reports said = CaptureReports([&] { EXPECT_FALSE(image.Load(path.c_str())); });
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(said.count, 1u);
    EXPECT_NE(said.text.find(path + ": cannot open"), std::string::npos) << said.text;
}

// Empty() speaks of the pixels alone: after Free it is true while the width is still 5. A failed
// load, by contrast, resets size and format too.
TEST(Bmp, FreeReleasesPixelsButKeepsSizeAndFormat) {
    const Bytes file = MakeBmp(5, 3, 24, false);
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), "free"));
    image.Free();
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_EQ(image.PixelFormat(), Image::Format::RGB);
}

} // namespace
