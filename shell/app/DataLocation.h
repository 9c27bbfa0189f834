#pragma once

#include <string>

#include "DataFolder.h"

/// The folder the game reads its data files from: `given` (--data) when it is not
/// empty; else the data folder of the install the running program belongs to, found
/// from where the program lies (so a moved or staged install finds its own); else, for
/// a game run where it was built, the working folder.
DataFolder FindDataFolder(const std::string& given);
