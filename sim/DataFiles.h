#pragma once

/// The files the game reads at start from its working folder, the data folder, by name.
/// The data generator writes each under its name here, and tools/Install.cmake installs
/// the file of every line below of the form `constexpr const char* Name = "file";`: give
/// a data file its name here and nowhere else.
namespace DataFiles {

// The room's and the board's geometry.
constexpr const char* RoomData = "hockeyRoomData.txt";
constexpr const char* RoomNormals = "hockeyRoomDataNormals.txt";
constexpr const char* BoardData = "hockeyBoardData.txt";
constexpr const char* BoardNormals = "hockeyBoardDataNormals.txt";

// The pictures: the room's walls, the stand's panel, the board's markings, the pucks' faces.
constexpr const char* CorridorPicture = "corridor.bmp";
constexpr const char* ArtPicture = "chineseart.bmp";
constexpr const char* BoardPicture = "hockeyboard.bmp";
constexpr const char* PuckPicture = "puck.bmp";

// The sounds of what happens on the board.
constexpr const char* StrokeSound = "stroke.wav";
constexpr const char* StrikeSound = "strike.wav";
constexpr const char* WallSound = "wall.wav";
constexpr const char* PucksSound = "pucks.wav";
constexpr const char* GoalSound = "goal.wav";
constexpr const char* WinSound = "win.wav";

constexpr const char* Geometry[] = {RoomData, RoomNormals, BoardData, BoardNormals};
constexpr const char* Pictures[] = {CorridorPicture, ArtPicture, BoardPicture, PuckPicture};
constexpr const char* Sounds[] = {StrokeSound, StrikeSound, WallSound, PucksSound, GoalSound, WinSound};

} // namespace DataFiles
