/*
 * Fingerprints the game's data files and compares two sides' fingerprints before they play
 * together. DataFileHashes reads and hashes the files one after another, LocalHello packs the
 * result with the program's version, and HelloDifference turns two such hellos into one message.
 * An empty message means the two agree.
 */
#include "DataHashes.h"

#include <iterator>

#include "DataFiles.h"
#include "DataFolder.h"
#include "FileAccess.h"
#include "Version.h"

namespace {
/// Larger than any data file the game ships, so a file that reads only up to it still differs.
constexpr std::size_t MaxDataFileBytes = std::size_t{256} << 20;

// The result points into `files`, so it holds only while that vector is unchanged; null means the
// name is not listed.
const NetWire::FileHash* Find(const std::vector<NetWire::FileHash>& files, const std::string& name) {
    for (const NetWire::FileHash& file : files)
        if (file.name == name)
            return &file;
    return nullptr;
}
} // namespace

// The xor comes before the multiplication, which wraps modulo 2^64; swapping them gives other
// hashes. Zero bytes return `hash` unchanged.
std::uint64_t Fnv1a64(const void* data, std::size_t size, std::uint64_t hash) {
    constexpr std::uint64_t Prime = 0x100000001b3ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= Prime;
    }
    return hash;
}

std::vector<NetWire::FileHash> DataFileHashes(const std::string& folder) {
    std::vector<const char*> names;
    names.insert(names.end(), std::begin(DataFiles::Geometry), std::end(DataFiles::Geometry));
    names.insert(names.end(), std::begin(DataFiles::Pictures), std::end(DataFiles::Pictures));
    names.insert(names.end(), std::begin(DataFiles::Sounds), std::end(DataFiles::Sounds));

    const DataFolder data(folder);
    std::vector<NetWire::FileHash> files;
    std::string bytes;
    for (const char* name : names) {
        NetWire::FileHash file;
        file.name = name;
        const std::string path = data.Path(name);
        file.present = ReadWholeFile(path.c_str(), MaxDataFileBytes, bytes).outcome == ReadOutcome::Ok;
        // The buffer is shared by all the files, so it is hashed only after a successful read;
        // otherwise the hash is a fixed 0.
        file.hash = file.present ? Fnv1a64(bytes.data(), bytes.size()) : 0;
        files.push_back(std::move(file));
    }
    return files;
}

NetWire::Hello LocalHello(const std::string& folder) {
    // The protocol is not set here and keeps the value a new Hello has.
    NetWire::Hello hello;
    hello.gameVersion = ProgramVersion;
    hello.files = DataFileHashes(folder);
    return hello;
}

std::string HelloDifference(const NetWire::Hello& here, const NetWire::Hello& there) {
    if (here.protocol != there.protocol)
        return "the other side speaks network protocol " + std::to_string(there.protocol) + ", this side " +
               std::to_string(here.protocol);
    if (here.gameVersion != there.gameVersion)
        return "the other side runs " + there.gameVersion + ", this side " + here.gameVersion;
    std::vector<std::string> differing;
    for (const NetWire::FileHash& mine : here.files) {
        const NetWire::FileHash* theirs = Find(there.files, mine.name);
        if (!theirs || !(*theirs == mine))
            differing.push_back(mine.name);
    }
    // The first loop cannot see names only the other side lists; this one adds just those, so no
    // shared name is told twice.
    for (const NetWire::FileHash& theirs : there.files)
        if (!Find(here.files, theirs.name))
            differing.push_back(theirs.name);
    if (differing.empty())
        return {};
    if (differing.size() == 1)
        return "data file " + differing[0] + " differs from the other side's";
    std::string list = differing[0];
    // The last name is joined with "and", the others with commas: three names a, b, c become "a, b
    // and c".
    for (std::size_t i = 1; i < differing.size(); ++i)
        list += (i + 1 == differing.size() ? " and " : ", ") + differing[i];
    return "data files " + list + " differ from the other side's";
}
