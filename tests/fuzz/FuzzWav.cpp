// Fuzzes the WAV reader from bytes in memory. What it takes must be a sound the
// game can play, and written back as the sound file writes one, read the same.

#include "FuzzSupport.h"
#include "Wav.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WavSound sound;
    std::string error;
    if (!ParseWav(data, size, sound, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(sound.rate == 0 && sound.channels == 0 && sound.samples.empty());
        return 0;
    }
    FUZZ_CHECK(sound.rate >= WavLimits::MinRate && sound.rate <= WavLimits::MaxRate);
    FUZZ_CHECK(sound.channels == 1 || sound.channels == 2);
    FUZZ_CHECK(!sound.samples.empty());
    FUZZ_CHECK(sound.samples.size() % sound.channels == 0);
    FUZZ_CHECK(sound.samples.size() <= WavLimits::MaxDataBytes);
    FUZZ_CHECK(sound.samples.size() <= size);

    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::vector<unsigned char> again(WavHeaderBytes);
    WavHeader(again.data(), sound.rate, sound.channels, dataBytes);
    for (std::int16_t sample : sound.samples) {
        const std::uint16_t bits = static_cast<std::uint16_t>(sample);
        again.push_back(static_cast<unsigned char>(bits & 0xff));
        again.push_back(static_cast<unsigned char>(bits >> 8));
    }
    WavSound reread;
    // Eight-bit sounds come back as sixteen: a sound of more than half the limit may
    // then be too long to take again.
    if (dataBytes <= WavLimits::MaxDataBytes) {
        FUZZ_CHECK(ParseWav(again.data(), again.size(), reread, error));
        FUZZ_CHECK(reread.rate == sound.rate && reread.channels == sound.channels);
        FUZZ_CHECK(reread.samples == sound.samples);
    }
    return 0;
}
