/*
 * Turns the bytes of a WAV file into 16-bit samples, and builds the header for a sound that is
 * written out. Loading runs from LoadWav, which reads the whole file, into ParseWav, which walks
 * the chunks: a fmt chunk must set the rate, channels and bits before the data chunk can be
 * understood, and the first data chunk ends the walk. Every refusal goes through Fail, so a caller
 * gets either a filled sound or an empty one with a reason. WavHeader shares only the byte helpers
 * with that path; SoundFile calls it again after each block as the sound grows.
 */
#include "Wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileAccess.h"

namespace {

// Joins single bytes, low one first, so neither the machine's byte order nor the alignment of `p`
// matters: 0x80 0xBB reads as 0xBB80, 48000. The caller makes sure the bytes are there.
std::uint32_t Get16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}
std::uint32_t Get32(const unsigned char* p) {
    return Get16(p) | Get16(p + 2) << 16;
}
void Put16(unsigned char* p, std::uint32_t value) {
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}
void Put32(unsigned char* p, std::uint32_t value) {
    Put16(p, value & 0xffffu);
    Put16(p + 2, value >> 16);
}

// Empties `sound` because a refusal can come after the fmt chunk has already set its rate and
// channels. It returns false so that a caller can report and leave in one statement.
bool Fail(WavSound& sound, std::string& error, const std::string& why) {
    sound = WavSound();
    error = why;
    return false;
}

} // namespace

bool ParseWav(const unsigned char* data, std::size_t size, WavSound& sound, std::string& error) {
    sound = WavSound();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0)
        return Fail(sound, error, "not a WAV sound (no RIFF header)");
    if (std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(sound, error, "not a WAV sound (a RIFF file of another kind)");

    // Chunks follow one another, each padded to an even length; the RIFF header's own
    // length is not trusted, the file's end is.
    bool haveFormat = false;
    int bits = 0;
    std::size_t at = 12;
    while (true) {
        // `at` never passes `size`: it starts at 12, checked above, and moves on only by what
        // fitted in `left`. The unsigned subtraction therefore cannot wrap.
        if (size - at < 8)
            return Fail(sound, error, haveFormat ? "truncated (no data chunk)" : "truncated (no fmt chunk)");
        const unsigned char* chunk = data + at;
        const std::uint32_t length = Get32(chunk + 4);
        const std::size_t left = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the declared length and the bytes present must cover the 16 read below. A
            // longer fmt chunk is accepted and its extra bytes are skipped.
            if (length < 16 || left < 16)
                return Fail(sound, error, "truncated (a fmt chunk shorter than 16 bytes)");
            const std::uint32_t format = Get16(chunk + 8);
            const std::uint32_t channels = Get16(chunk + 10);
            const std::uint32_t rate = Get32(chunk + 12);
            const std::uint32_t blockAlign = Get16(chunk + 20);
            bits = static_cast<int>(Get16(chunk + 22));
            if (format != 1)
                return Fail(sound, error,
                            "unsupported WAV (format " + std::to_string(format) + "; only uncompressed PCM)");
            if (channels != 1 && channels != 2)
                return Fail(sound, error,
                            "unsupported WAV (" + std::to_string(channels) + " channels; only 1 or 2)");
            if (bits != 8 && bits != 16)
                return Fail(sound, error,
                            "unsupported WAV (" + std::to_string(bits) + " bits; only 8 or 16)");
            if (rate < static_cast<std::uint32_t>(WavLimits::MinRate) ||
                rate > static_cast<std::uint32_t>(WavLimits::MaxRate))
                return Fail(sound, error,
                            "unsupported WAV (" + std::to_string(rate) + " samples a second; only " +
                                std::to_string(WavLimits::MinRate) + " to " +
                                std::to_string(WavLimits::MaxRate) + ")");
            // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes.
            if (blockAlign != channels * static_cast<std::uint32_t>(bits) / 8)
                return Fail(sound, error,
                            "not a WAV sound (a frame of " + std::to_string(blockAlign) + " bytes for " +
                                std::to_string(channels) + " channels of " + std::to_string(bits) + " bits)");
            sound.rate = static_cast<int>(rate);
            sound.channels = static_cast<int>(channels);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return Fail(sound, error, "not a WAV sound (samples before the fmt chunk)");
            if (length > left)
                return Fail(sound, error,
                            "truncated (" + std::to_string(length) + " bytes of samples, " +
                                std::to_string(left) + " in the file)");
            if (length > WavLimits::MaxDataBytes)
                return Fail(sound, error,
                            "unsupported WAV (" + std::to_string(length) + " bytes of samples; at most " +
                                std::to_string(WavLimits::MaxDataBytes) + ")");
            // Cannot be zero, as the fmt checks leave 1 to 4 bytes, so the remainder below is
            // defined.
            const std::uint32_t frameBytes = static_cast<std::uint32_t>(sound.channels * bits / 8);
            if (length == 0 || length % frameBytes != 0)
                return Fail(sound, error,
                            length == 0 ? "holds no samples"
                                        : "truncated (the samples end in the middle of a frame)");
            const unsigned char* samples = chunk + 8;
            // Counts single samples, not frames: 8 bytes of 16-bit stereo give 4 samples in 2
            // frames.
            const std::size_t count = length / (bits / 8);
            sound.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // 8-bit samples are unsigned around 128.
                sound.samples[i] = bits == 8 ? static_cast<std::int16_t>((samples[i] - 128) * 256)
                                             : static_cast<std::int16_t>(Get16(samples + 2 * i));
            }
            return true;
        }
        // Any other chunk (a list of tags, a cue) is skipped.
        const std::size_t skip = static_cast<std::size_t>(length) + (length & 1u);
        if (skip > left)
            return Fail(sound, error, "truncated (a chunk runs past the end)");
        at += 8 + skip;
    }
}

bool LoadWav(const char* path, WavSound& sound, std::string& error) {
    sound = WavSound();
    std::string bytes;
    const FileRead read = ReadWholeFile(path, WavLimits::MaxFileBytes, bytes);
    if (read.outcome == ReadOutcome::CannotOpen)
        return Fail(sound, error, std::string("cannot open (") + std::strerror(read.error) + ")");
    if (read.outcome != ReadOutcome::Ok)
        return Fail(sound, error, read.problem);
    return ParseWav(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sound, error);
}

void WavHeader(unsigned char header[WavHeaderBytes], int rate, int channels, std::uint32_t dataBytes) {
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(channels) * 2;
    std::memcpy(header, "RIFF", 4);
    // Counts what follows the first 8 bytes: 3200 bytes of samples give 3236. SoundFile's streamed
    // length brings the sum to exactly 0xffffffff; anything longer would wrap.
    Put32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    Put32(header + 16, 16);
    Put16(header + 20, 1); // uncompressed PCM
    Put16(header + 22, static_cast<std::uint32_t>(channels));
    Put32(header + 24, static_cast<std::uint32_t>(rate));
    // Bytes a second: 48000 stereo frames of 4 bytes make 192000.
    Put32(header + 28, static_cast<std::uint32_t>(rate) * frameBytes);
    Put16(header + 32, frameBytes);
    Put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    Put32(header + 40, dataBytes);
}
