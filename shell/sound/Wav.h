#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// A sound read from a WAV file: signed 16-bit samples, the channels of a frame side by
/// side.
struct WavSound {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

/// What the reader takes: uncompressed PCM of 8 or 16 bits, mono or stereo, at these
/// rates, and no longer than this.
namespace WavLimits {
constexpr int MinRate = 8000;
constexpr int MaxRate = 192000;
constexpr std::uint32_t MaxDataBytes = 8u << 20;
/// The samples and room for the headers and tags around them; a larger file is
/// refused unread.
constexpr std::size_t MaxFileBytes = MaxDataBytes + 64 * 1024;
} // namespace WavLimits

/// Reads a RIFF WAVE file from memory into `sound`. false, with `error` saying what is
/// wrong in a few words ("truncated", "not a WAV sound (no RIFF header)"), when the bytes
/// are not one it takes; `sound` is then empty.
bool ParseWav(const unsigned char* data, std::size_t size, WavSound& sound, std::string& error);

/// The same from a file; `error` also tells a file that cannot be read.
bool LoadWav(const char* path, WavSound& sound, std::string& error);

/// The 44 bytes that start a 16-bit PCM WAV file of `dataBytes` bytes of samples.
constexpr std::size_t WavHeaderBytes = 44;
void WavHeader(unsigned char header[WavHeaderBytes], int rate, int channels, std::uint32_t dataBytes);
