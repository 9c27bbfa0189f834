#pragma once

#include <string>

#include "SceneGeometry.h"

/// The data folder the game ships with, in the source tree.
inline std::string ShippedDataFolder() {
    return RINKVANE_SOURCE_DIR "/data";
}

/// The pictures the game textures the room, the room's art, the board and the pucks with.
inline const char* const ShippedPictureNames[] = {"corridor.bmp", "chineseart.bmp", "hockeyboard.bmp",
                                                  "puck.bmp"};
/// The geometry files of the room and the board.
inline const char* const ShippedGeometryNames[] = {
    SceneGeometry::RoomDataFileName, SceneGeometry::RoomNormalsFileName, SceneGeometry::BoardDataFileName,
    SceneGeometry::BoardNormalsFileName};
