/*
 * Checks the network message decoders and the parser of impairment settings. Sample messages are
 * tried against every decoder at once, so a test sees both that the right one accepts and that the
 * others refuse. Damaged copies of the same samples, made by cutting, extending or overwriting
 * bytes at fixed offsets, must be accepted by none. The tests pick samples by position, so they
 * rely on the order in which SampleNetMessages returns them.
 */
#include <gtest/gtest.h>

#include "Impairment.h"
#include "NetMessages.h"
#include "NetWire.h"

namespace {

/// Reads `bytes` as every message type; how many of them took it.
int TypesThatRead(const NetWire::Bytes& bytes) {
    NetWire::Hello hello;
    NetWire::Start start;
    NetWire::Inputs inputs;
    NetWire::TickHash hash;
    std::uint32_t tick = 0;
    const std::uint8_t* d = bytes.data();
    const std::size_t n = bytes.size();
    // Each decoder returns a bool, so the sum counts acceptances: 1 for a well-formed message, 0
    // for a refused one, and more if two types could be confused.
    return NetWire::Decode(d, n, hello) + NetWire::Decode(d, n, start) + NetWire::Decode(d, n, inputs) +
           NetWire::DecodeHash(d, n, hash) + NetWire::DecodeDesync(d, n, tick) + NetWire::DecodeReady(d, n) +
           NetWire::DecodeGo(d, n, tick);
}

std::vector<NetWire::Bytes> ValidMessages() {
    std::vector<NetWire::Bytes> messages;
    for (auto& [name, bytes] : SampleNetMessages())
        messages.push_back(std::move(bytes));
    return messages;
}

TEST(NetWire, EachMessageReadsBackAsItsOwnTypeAlone) {
    const std::vector<NetWire::Bytes> messages = ValidMessages();
    for (const NetWire::Bytes& m : messages)
        EXPECT_EQ(TypesThatRead(m), 1);
    NetWire::Inputs inputs;
    // Index 2 has to be the inputs sample and index 0, below, the hello.
    ASSERT_TRUE(NetWire::Decode(messages[2].data(), messages[2].size(), inputs));
    EXPECT_EQ(inputs.firstTick, 5u);
    EXPECT_EQ(inputs.held, 3u);
    ASSERT_EQ(inputs.ticks.size(), 3u);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(inputs.ticks[0][1], (NetWire::Event{2, 500, -300, 9}));
    NetWire::Hello hello;
    ASSERT_TRUE(NetWire::Decode(messages[0].data(), messages[0].size(), hello));
    EXPECT_EQ(hello.files[1], (NetWire::FileHash{"win.wav", false, 0}));
}

TEST(NetWire, MalformedMessagesAreRefusedWhole) {
    std::vector<NetWire::Bytes> bad = {{}, {0x52}, NetWire::Bytes(64, 0), NetWire::Bytes(64, 0xff)};
    for (const NetWire::Bytes& m : ValidMessages()) {
        // Tries every proper prefix, from no bytes to all but the last, so a decoder that reads
        // past the end at any field is caught.
        for (std::size_t cut = 0; cut < m.size(); ++cut)
            bad.emplace_back(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(cut));
        // One byte too many must be refused as well: a decoder has to use up the message exactly.
        NetWire::Bytes longer = m;
        longer.push_back(0);
        bad.push_back(longer);
        NetWire::Bytes otherMagic = m;
        otherMagic[0] ^= 1;
        bad.push_back(otherMagic);
        NetWire::Bytes unknownType = m;
        // Byte 6 holds the message type.
        unknownType[6] = 200;
        bad.push_back(unknownType);
    }
    // Counts far beyond the bytes that follow: a tick count, an event count, a file count, a string length.
    NetWire::Inputs one;
    one.ticks = {{}};
    const NetWire::Bytes inputs = NetWire::Encode(one);
    const NetWire::Bytes hello = NetWire::Encode(NetWire::Hello{});
    // The offsets depend on both messages being otherwise empty. In the hello, the first string's
    // length sits at 7 and, as the strings hold no bytes, the file count at 9. A change to the
    // wire layout has to be followed here.
    const struct {
        const NetWire::Bytes& message;
        std::size_t at;
        std::uint16_t count;
    } counts[] = {{inputs, 27, 0x00ff}, {inputs, 29, 0x0fff}, {hello, 9, 0x0040}, {hello, 7, 0xffff}};
    for (const auto& c : counts) {
        NetWire::Bytes m = c.message;
        // Counts are two bytes, low byte first: 0x0fff is written as 0xff, then 0x0f.
        m[c.at] = static_cast<std::uint8_t>(c.count);
        m[c.at + 1] = static_cast<std::uint8_t>(c.count >> 8);
        bad.push_back(m);
    }

    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(TypesThatRead(bad[i]), 0) << "bad message " << i;
    // A hello of another protocol version still reads, so the refusal can name the versions.
    NetWire::Bytes laterHello = ValidMessages()[0];
    laterHello[4] = 2;
    NetWire::Hello later;
    ASSERT_TRUE(NetWire::Decode(laterHello.data(), laterHello.size(), later));
    EXPECT_EQ(later.protocol, 2);
    // The same version change in an inputs message is refused by every decoder; the leniency
    // belongs to the hello.
    NetWire::Bytes laterInputs = ValidMessages()[2];
    laterInputs[4] = 2;
    EXPECT_EQ(TypesThatRead(laterInputs), 0);
}

// One settings text and what it should parse to. When `ok` is false the numbers are never looked
// at.
struct ImpairmentCase {
    const char* text;
    bool ok;
    double drop;
    int delay;
    int jitter;
    std::uint32_t seed;
    std::uint32_t desync = 0;
};

TEST(Impairment, ReadsItsSettingsAndRefusesOthers) {
    // The empty text shows the defaults: everything 0 but the seed, which is 1. Keys may come in
    // any order and be left out, and a drop of exactly 1 is still allowed.
    const ImpairmentCase cases[] = {
        {"", true, 0.0, 0, 0, 1},
        {"drop=0.2,delay=40,jitter=30,seed=7", true, 0.2, 40, 30, 7},
        {"delay=100", true, 0.0, 100, 0, 1},
        {"seed=4294967295,drop=1", true, 1.0, 0, 0, 4294967295u},
        {"desync=120,delay=5", true, 0.0, 5, 0, 1, 120},
        {"desync=-1", false, 0, 0, 0, 0},
        {"drop=1.5", false, 0, 0, 0, 0},
        {"drop=-0.1", false, 0, 0, 0, 0},
        {"delay=-5", false, 0, 0, 0, 0},
        {"delay=40ms", false, 0, 0, 0, 0},
        {"delay=99999", false, 0, 0, 0, 0},
        {"loss=0.2", false, 0, 0, 0, 0},
        {"delay", false, 0, 0, 0, 0},
        {"delay=40,,jitter=3", false, 0, 0, 0, 0},
    };
    for (const ImpairmentCase& c : cases) {
        // Fresh for each case, so keys left out show their defaults and not the previous case's
        // values.
        Impairment read;
        std::string error;
        ASSERT_EQ(ParseImpairment(c.text, read, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        // Compared exactly: the parsed text must yield the same double as the literal in the
        // table.
        EXPECT_EQ(read.drop, c.drop) << c.text;
        EXPECT_EQ(read.delayMs, c.delay) << c.text;
        EXPECT_EQ(read.jitterMs, c.jitter) << c.text;
        EXPECT_EQ(read.seed, c.seed) << c.text;
        EXPECT_EQ(read.desyncTick, c.desync) << c.text;
    }
}

} // namespace
