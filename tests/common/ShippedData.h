#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "DataFiles.h"

/// The data folder the game ships with, in the source tree.
inline std::string ShippedDataFolder() {
    return RINKVANE_SOURCE_DIR "/data";
}

/// Every file the game reads from its data folder: the geometry, the pictures, the sounds.
inline std::vector<const char*> ShippedDataFileNames() {
    std::vector<const char*> names(std::begin(DataFiles::Geometry), std::end(DataFiles::Geometry));
    names.insert(names.end(), std::begin(DataFiles::Pictures), std::end(DataFiles::Pictures));
    names.insert(names.end(), std::begin(DataFiles::Sounds), std::end(DataFiles::Sounds));
    return names;
}
