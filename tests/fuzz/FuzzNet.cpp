// Fuzzes the reader of the network's messages, which come from the other side of a match, or
// from anyone who can send a UDP packet to the host's port. A packet reads as one message type
// at most, and one that reads encodes back to exactly its own bytes: nothing is read past the
// end, and nothing is left over or taken loosely.

#include "FuzzSupport.h"
#include "NetWire.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const NetWire::Bytes bytes(data, data + size);
    int read = 0;
    NetWire::Hello hello;
    if (NetWire::Decode(data, size, hello)) {
        ++read;
        if (hello.protocol == NetWire::ProtocolVersion)
            FUZZ_CHECK(NetWire::Encode(hello) == bytes);
    }
    NetWire::Start start;
    if (NetWire::Decode(data, size, start)) {
        ++read;
        FUZZ_CHECK(NetWire::Encode(start) == bytes);
    }
    NetWire::Inputs inputs;
    if (NetWire::Decode(data, size, inputs)) {
        ++read;
        FUZZ_CHECK(NetWire::Encode(inputs) == bytes);
    }
    NetWire::TickHash hash;
    if (NetWire::DecodeHash(data, size, hash)) {
        ++read;
        FUZZ_CHECK(NetWire::EncodeHash(hash) == bytes);
    }
    std::uint32_t tick = 0;
    if (NetWire::DecodeDesync(data, size, tick)) {
        ++read;
        FUZZ_CHECK(NetWire::EncodeDesync(tick) == bytes);
    }
    if (NetWire::DecodeReady(data, size)) {
        ++read;
        FUZZ_CHECK(NetWire::EncodeReady() == bytes);
    }
    std::uint32_t roundTrip = 0;
    if (NetWire::DecodeGo(data, size, roundTrip)) {
        ++read;
        FUZZ_CHECK(NetWire::EncodeGo(roundTrip) == bytes);
    }
    FUZZ_CHECK(read <= 1);
    return 0;
}
