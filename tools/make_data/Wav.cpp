/*
 * Appends a WAV's header fields and then its samples to one buffer in file order, so the sizes are
 * worked out first.
 */
#include "Wav.h"

#include "LittleEndian.h"

namespace {

// Copies exactly four characters, without the terminating zero.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

std::vector<std::uint8_t> Wav16(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // Counts the bytes after this field: 100 samples give 4 + 24 + 208 = 236.
    Put32(out, 4 + (8 + 16) + (8 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // uncompressed PCM
    Put16(out, 1); // mono
    Put32(out, rate);
    Put32(out, rate * 2); // bytes a second
    Put16(out, 2);        // bytes a sample frame
    Put16(out, 16);       // bits a sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t sample : samples) {
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}
