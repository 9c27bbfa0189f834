#pragma once

// The pictures the game shows, each drawn in a file of its own, and the desktop icon.

#include "Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corridor {
/// The wall panel, as a 24-bit BMP.
std::vector<std::uint8_t> Bmp();
} // namespace corridor

namespace art {
/// The stand's panel, as an 8-bit BMP.
std::vector<std::uint8_t> Bmp();
} // namespace art

namespace board {
/// The playing surface at world (x, z).
Colour IceAt(double x, double z);
/// A wall's top rail; `across` runs from 0 at the outer edge to 1 at the inner edge.
Colour Cap(double across);
/// The board's markings, as a 24-bit BMP.
std::vector<std::uint8_t> Bmp();
} // namespace board

namespace puck {
Colour Shade(double u, double v);
/// The puck's face, as an 8-bit BMP.
std::vector<std::uint8_t> Bmp();
} // namespace puck

namespace icon {
/// Writes the icon of one size as `folder`/rinkvane.png, making the folder if need be.
bool Write(const std::string& folder, int size);
} // namespace icon
