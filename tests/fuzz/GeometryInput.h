#pragma once

#include "DataFiles.h"

/// The geometry target's input is the four geometry files in DataFiles::Geometry's order, split at
/// GeometryPartSeparator: the last file holds all that follows the third separator,
/// and the files an input with fewer separators does not reach are missing. The
/// record separator is a byte no geometry file holds, so a seed made from the
/// shipped files splits back into them exactly.
constexpr char GeometryPartSeparator = '\x1e';
constexpr const auto& GeometryFileNames = DataFiles::Geometry;
