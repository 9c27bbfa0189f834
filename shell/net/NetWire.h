#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The network messages between the two sides of a match, as bytes and back. Every message starts with
/// the protocol's magic, its version and the message's type; numbers are little-endian. Reading checks
/// every length against what arrived and the message must end exactly where its last field does: a
/// packet from the network that does not read whole is dropped, never half used.
namespace NetWire {

/// "RVNT" read as a little-endian number: what every message of ours starts with.
constexpr std::uint32_t Magic = 0x544e5652u;
/// Raised whenever a message's layout changes; the sides refuse a match across versions.
constexpr std::uint16_t ProtocolVersion = 1;

/// The longest string a message may carry: a version, a file's name.
constexpr std::size_t MaxShortString = 256;
/// The longest choices string the host may send.
constexpr std::size_t MaxChoices = 4096;
/// The most data files a hello may list.
constexpr std::size_t MaxFiles = 64;
/// The most ticks one inputs message may carry, and the most events of one tick.
constexpr std::size_t MaxTicksPerMessage = 256;
constexpr std::size_t MaxEventsPerTick = 4096;

/// Ready carries nothing but its type: the guest has the start. Go carries the start's round trip.
enum class Type : std::uint8_t { Hello = 1, Start = 2, Inputs = 3, Hash = 4, Desync = 5, Ready = 6, Go = 7 };

/// One input event as the network carries it: the game's own kind and numbers, plus a spare.
struct Event {
    std::uint8_t kind = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    bool operator==(const Event& other) const {
        return kind == other.kind && a == other.a && b == other.b && c == other.c;
    }
    bool operator!=(const Event& other) const { return !(*this == other); }
};

/// A data file as each side sees it: its name, whether it was read, and the FNV-1a 64 hash of its bytes.
struct FileHash {
    std::string name;
    bool present = false;
    std::uint64_t hash = 0;
    bool operator==(const FileHash& other) const {
        return name == other.name && present == other.present && hash == other.hash;
    }
};

/// Each side's first message: what it speaks, runs and reads.
struct Hello {
    /// The sender's protocol version: read from the header, so a hello across versions still reads.
    std::uint16_t protocol = ProtocolVersion;
    std::string gameVersion;
    std::vector<FileHash> files;
};

/// The host's go-ahead: its choices for the match, opaque here, and the tick the match starts at.
struct Start {
    std::string choices;
    std::uint32_t firstTick = 0;
};

/// One side's final inputs for a run of ticks from `firstTick`, sent unreliably and again until
/// acknowledged, with the sender's acknowledgement of the receiver's ticks and the times that measure the
/// round trip.
struct Inputs {
    /// The next tick of the receiver's that the sender has not yet got: every one before it arrived.
    std::uint32_t ack = 0;
    /// The sender's clock in milliseconds when it sent this.
    std::uint32_t sentAt = 0;
    /// The latest `sentAt` the sender got from the receiver, and how long it held it before this was sent:
    /// the receiver's round trip is its clock now less `echo` less `held`.
    std::uint32_t echo = 0;
    std::uint32_t held = 0;
    std::uint32_t firstTick = 0;
    std::vector<std::vector<Event>> ticks;
};

/// The hash of the sender's match state after a tick, or (as a desync notice) the tick whose hashes differed.
struct TickHash {
    std::uint32_t tick = 0;
    std::uint64_t hash = 0;
};

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const Hello& hello);
Bytes Encode(const Start& start);
Bytes Encode(const Inputs& inputs);
Bytes EncodeHash(const TickHash& hash);
Bytes EncodeDesync(std::uint32_t tick);
Bytes EncodeReady();
/// Go, with the round trip in milliseconds that the host measured from its start to the guest's ready.
Bytes EncodeGo(std::uint32_t roundTripMs);

/// The type of a message whose header is ours, of any protocol version; false for anything else.
bool PeekType(const std::uint8_t* data, std::size_t size, Type& type, std::uint16_t& protocol);

/// Each reads a whole message of its type and this protocol version (a hello of any version); false, with
/// the output unspecified, for anything else.
bool Decode(const std::uint8_t* data, std::size_t size, Hello& hello);
bool Decode(const std::uint8_t* data, std::size_t size, Start& start);
bool Decode(const std::uint8_t* data, std::size_t size, Inputs& inputs);
bool DecodeHash(const std::uint8_t* data, std::size_t size, TickHash& hash);
bool DecodeDesync(const std::uint8_t* data, std::size_t size, std::uint32_t& tick);
bool DecodeReady(const std::uint8_t* data, std::size_t size);
bool DecodeGo(const std::uint8_t* data, std::size_t size, std::uint32_t& roundTripMs);

} // namespace NetWire
