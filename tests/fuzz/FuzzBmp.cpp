// Fuzzes the BMP loader from bytes in memory, and checks what it accepts against
// the picture stb_image decodes from the same bytes on its own.

#include "FuzzSupport.h"
#include "Image.h"

#include "stb_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Image image;
    if (!image.LoadFromMemory(data, size, "fuzz.bmp")) {
        FUZZ_CHECK(image.Empty());
        FUZZ_CHECK(image.Width() == 0 && image.Height() == 0);
        FUZZ_CHECK(image.PixelFormat() == Image::Format::None);
        return 0;
    }
    const int width = image.Width();
    const int height = image.Height();
    FUZZ_CHECK(!image.Empty());
    FUZZ_CHECK(width > 0 && height > 0 && width <= 16384 && height <= 16384);
    FUZZ_CHECK(image.PixelFormat() == Image::Format::RGB || image.PixelFormat() == Image::Format::Luminance);
    const int components = image.Components();

    // stb_image hands rows out top first; the image keeps them bottom first, and keeps
    // one component only where every pixel has red, green and blue equal.
    int referenceWidth = 0, referenceHeight = 0, fileComponents = 0;
    unsigned char* reference = stbi_load_from_memory(data, static_cast<int>(size), &referenceWidth,
                                                     &referenceHeight, &fileComponents, 3);
    FUZZ_CHECK(reference != nullptr);
    FUZZ_CHECK(referenceWidth == width && referenceHeight == height);
    const unsigned char* pixels = image.Pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* expected =
                reference + (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
            const unsigned char* got = pixels + (static_cast<std::size_t>(y) * width + x) * components;
            for (int c = 0; c < 3; ++c) {
                FUZZ_CHECK(got[components == 3 ? c : 0] == expected[c]);
            }
        }
    }
    stbi_image_free(reference);
    return 0;
}
