#pragma once

// Uncompressed bottom-up Windows BMP files, as the game's picture reader takes them.

#include "Picture.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> Bmp24(const Picture& picture);
/// An 8-bit picture: each pixel takes the nearest of the palette's colours.
std::vector<std::uint8_t> Bmp8(const Picture& picture, const std::vector<Colour>& palette);
