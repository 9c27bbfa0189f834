#pragma once

// Uncompressed PCM WAVE files, as the game's sound reader takes them.

#include <cstdint>
#include <vector>

/// A 16-bit mono WAV of `samples` at `rate` samples a second.
std::vector<std::uint8_t> Wav16(const std::vector<std::int16_t>& samples, std::uint32_t rate);
