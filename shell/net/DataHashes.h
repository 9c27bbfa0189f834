#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NetWire.h"

/// FNV-1a 64 of `size` bytes, going on from `hash` (start from Fnv1aOffset).
constexpr std::uint64_t Fnv1aOffset = 0xcbf29ce484222325ull;
std::uint64_t Fnv1a64(const void* data, std::size_t size, std::uint64_t hash = Fnv1aOffset);

/// Every data file the game reads from `folder` ("" for the working folder), the geometry, the pictures
/// and the sounds of DataFiles.h in that order, each by its bare name with the hash of its bytes: what
/// two sides of a match must agree on. A file that cannot be read is listed as not present.
std::vector<NetWire::FileHash> DataFileHashes(const std::string& folder);

/// This side's hello: this protocol, the program's version and DataFileHashes(folder).
NetWire::Hello LocalHello(const std::string& folder);

/// What keeps two sides apart, as the one message this side shows: the protocol or the game's version
/// first, else the data files that differ by name; empty when they agree.
std::string HelloDifference(const NetWire::Hello& here, const NetWire::Hello& there);
