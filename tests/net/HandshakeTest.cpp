/*
 * Runs the exchange that opens a network match, host and guest in one process and mostly on one
 * thread, and checks what each side reports. Each handshake works over a link that is already
 * hosting or joined, and moves from pending to connected, refused or failed as it is polled. The
 * hellos carry the game version and the data file hashes, and a difference in either makes both
 * sides refuse with a message. The later tests cover the outcomes around that exchange: an extra
 * guest, silence, a taken port, an unknown host name and malformed addresses.
 */
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

#include "NetPair.h"
#include "ScratchFolder.h"
#include "ShippedData.h"

namespace {

using Outcome = MatchStart::Outcome;

TEST(Handshake, AgreeingSidesConnectWithTheHostsChoices) {
    NetPair pair;
    std::string error;
    ASSERT_TRUE(pair.Connect(error)) << error;
    const auto [host, guest] = pair.Greet(TestHello(), TestHello(), "players=2\nrules=open\n");
    EXPECT_EQ(host.outcome, Outcome::Connected) << host.message;
    EXPECT_EQ(guest.outcome, Outcome::Connected) << guest.message;
    // The choices are handed in once, so equality here shows that the text arrived intact, line
    // breaks included.
    EXPECT_EQ(guest.choices, "players=2\nrules=open\n");
    EXPECT_EQ(guest.firstTick, host.firstTick);
    // One measure for both: their first delays, and so the empty first ticks, agree.
    EXPECT_EQ(guest.roundTripMs, host.roundTripMs);
    // A local round trip can take well under a millisecond, yet the reported figure must not be
    // zero.
    EXPECT_GE(host.roundTripMs, 1u);
    // One measure for both: their first delays, and so the empty first ticks, agree.
    EXPECT_EQ(guest.roundTripMs, host.roundTripMs);
    EXPECT_GE(host.roundTripMs, 1u);
}

TEST(Handshake, BothSidesBeginTogetherAcrossALongWay) {
    // 40 ms each way: a host that began on sending its start would be 40 ms, more than two ticks, ahead.
    const Impairment way{0.0, 40, 0, 1};
    NetPair pair(way, way);
    std::string error;
    ASSERT_TRUE(pair.Connect(error)) << error;
    // Both handshakes are built here rather than through Greet, because the test needs the moment
    // at which each side first reports that it is connected.
    Handshake h = Handshake::ForHost(*pair.host, TestHello(), "", 0, 5000);
    Handshake g = Handshake::ForGuest(*pair.guest, TestHello(), "127.0.0.1", 5000);
    using Clock = std::chrono::steady_clock;
    // An entry means something only once its connected flag is set, so the assertion after the
    // loop has to come before the subtraction.
    Clock::time_point began[2];
    bool connected[2] = {false, false};
    // The deadline turns a handshake that never completes into a failed assertion instead of a
    // hang.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!(connected[0] && connected[1]) && Clock::now() < end) {
        for (int side = 0; side < 2; ++side)
            // Polled on once connected: the go may still be on its way out.
            if ((side ? h : g).Poll().outcome == Outcome::Connected && !connected[side]) {
                connected[side] = true;
                began[side] = Clock::now();
            }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(connected[0] && connected[1]);
    // 40 ms out and 40 ms back make 80 ms the least that an honest measure can give.
    EXPECT_GE(h.Poll().roundTripMs, 80u);
    EXPECT_GE(h.Poll().roundTripMs, 80u);
    // The bound is half the one-way delay: starts 40 ms apart fail, while a few milliseconds of
    // polling and scheduling jitter pass.
    EXPECT_LT(std::abs(std::chrono::duration<double, std::milli>(began[1] - began[0]).count()), 20.0);
}

// One way for the guest's hello to differ from the host's, with the message each side must then
// give. The version messages mirror each other, since each names the other side first; the file
// messages are the same on both sides.
struct DifferenceCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*change)(NetWire::Hello& guest);
    const char* hostMessage;
    const char* guestMessage;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const DifferenceCase& c, std::ostream* out) {
    *out << c.name;
}

class SidesDiffer : public testing::TestWithParam<DifferenceCase> {};

TEST_P(SidesDiffer, BothRefuseNamingTheDifference) {
    NetPair pair;
    std::string error;
    ASSERT_TRUE(pair.Connect(error)) << error;
    NetWire::Hello guestHello = TestHello();
    GetParam().change(guestHello);
    const auto [host, guest] = pair.Greet(TestHello(), guestHello);
    EXPECT_EQ(host.outcome, Outcome::Refused);
    EXPECT_EQ(guest.outcome, Outcome::Refused);
    EXPECT_EQ(host.message, GetParam().hostMessage);
    EXPECT_EQ(guest.message, GetParam().guestMessage);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SidesDiffer,
    testing::Values(DifferenceCase{"Version", [](NetWire::Hello& h) { h.gameVersion = "1.0.1"; },
                                   "the other side runs 1.0.1, this side 1.0.0",
                                   "the other side runs 1.0.0, this side 1.0.1"},
                    DifferenceCase{"FileBytes", [](NetWire::Hello& h) { h.files[0].hash ^= 1; },
                                   "data file puck.bmp differs from the other side's",
                                   "data file puck.bmp differs from the other side's"},
                    DifferenceCase{"FileMissing",
                                   [](NetWire::Hello& h) {
                                       // The entry stays in the list but is marked absent; the
                                       // next case drops the entry altogether. Both must read as a
                                       // difference in goal.wav.
                                       h.files[1] = {"goal.wav", false, 0};
                                   },
                                   "data file goal.wav differs from the other side's",
                                   "data file goal.wav differs from the other side's"},
                    DifferenceCase{"FileUnknown", [](NetWire::Hello& h) { h.files.pop_back(); },
                                   "data file goal.wav differs from the other side's",
                                   "data file goal.wav differs from the other side's"},
                    DifferenceCase{"TwoFiles",
                                   [](NetWire::Hello& h) {
                                       // With two entries changed, the message turns plural and
                                       // names the files in the order of the hello's list.
                                       h.files[0].hash = 0;
                                       h.files[1].hash = 0;
                                   },
                                   "data files puck.bmp and goal.wav differ from the other side's",
                                   "data files puck.bmp and goal.wav differ from the other side's"}),
    [](const testing::TestParamInfo<DifferenceCase>& info) { return info.param.name; });

TEST(Handshake, ADataFolderWithOneFileChangedDiffersByThatFileAlone) {
    ScratchFolder copy;
    for (const char* name : ShippedDataFileNames()) {
        // Both streams close at the end of each pass, so every copy is fully on disk before the
        // folder is hashed.
        std::ifstream in(ShippedDataFolder() + "/" + name, std::ios::binary);
        std::ofstream out(copy.Path(name), std::ios::binary);
        out << in.rdbuf();
    }
    NetWire::Hello shipped = LocalHello(ShippedDataFolder());
    ASSERT_EQ(shipped.files.size(), ShippedDataFileNames().size());
    for (const NetWire::FileHash& file : shipped.files)
        EXPECT_TRUE(file.present) << file.name;
    // The untouched copy must match first; otherwise the difference found below could not be put
    // down to the added byte.
    EXPECT_EQ(HelloDifference(shipped, LocalHello(copy.Folder())), "");

    // The temporary stream is destroyed at the end of this statement, which writes the byte out
    // before LocalHello reads the file again. Append mode keeps the existing contents.
    std::ofstream(copy.Path(DataFiles::WallSound), std::ios::binary | std::ios::app) << 'x';
    EXPECT_EQ(HelloDifference(shipped, LocalHello(copy.Folder())),
              std::string("data file ") + DataFiles::WallSound + " differs from the other side's");
}

TEST(Handshake, ASecondGuestIsTurnedAway) {
    NetPair pair;
    std::string error;
    ASSERT_TRUE(pair.Connect(error)) << error;
    const auto [host, guest] = pair.Greet(TestHello(), TestHello());
    ASSERT_EQ(host.outcome, Outcome::Connected);
    NetLink third(pair.library);
    // Joining succeeds even though the place is taken; the refusal arrives only through the
    // handshake.
    ASSERT_TRUE(third.Join("127.0.0.1", pair.port, error)) << error;
    Handshake h = Handshake::ForGuest(third, TestHello(), "127.0.0.1", 3000);
    MatchStart seen;
    while ((seen = h.Poll()).outcome == Outcome::Pending) {
        // The established links are serviced in the same loop because no other thread here does
        // it, and the host has to run to answer the newcomer.
        pair.host->Service();
        pair.guest->Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen.outcome, Outcome::Failed);
    EXPECT_EQ(seen.message, "the host at 127.0.0.1 already has an opponent");
    // Turning the newcomer away must leave the running match connected.
    EXPECT_TRUE(pair.host->Connected());
}

TEST(Handshake, NoAnswerFailsInTime) {
    NetLibrary library;
    // A port just bound and let go: nothing answers there.
    std::uint16_t port = 0;
    {
        // The inner scope destroys the probe, which frees its port before the guest tries it.
        // Hosting on port 0 lets the system pick a free one.
        NetLink probe(library);
        std::string error;
        ASSERT_TRUE(probe.Host(0, error)) << error;
        port = probe.Port();
    }
    NetLink guest(library);
    std::string error;
    ASSERT_TRUE(guest.Join("127.0.0.1", port, error)) << error;
    const auto start = std::chrono::steady_clock::now();
    const MatchStart seen =
        Handshake::ForGuest(guest, TestHello(), "127.0.0.1:" + std::to_string(port), 300).Wait();
    EXPECT_EQ(seen.outcome, Outcome::Failed);
    EXPECT_EQ(seen.message, "no answer from 127.0.0.1:" + std::to_string(port));
    // The limit given is 300 ms; two seconds leaves slack for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(Handshake, APortInUseOrANameNotFoundIsRefusedAtOnce) {
    NetLibrary library;
    NetLink first(library);
    NetLink second(library);
    std::string error;
    ASSERT_TRUE(first.Host(0, error)) << error;
    EXPECT_FALSE(second.Host(first.Port(), error));
    // Only part of the text is compared, so the message may carry further detail.
    EXPECT_NE(error.find("cannot listen on UDP port " + std::to_string(first.Port())), std::string::npos)
        << error;
    NetLink lost(library);
    // The .invalid top-level domain is reserved and never resolves, so the test needs no
    // particular network.
    EXPECT_FALSE(lost.Join("no-such-host.invalid", 5000, error));
    EXPECT_EQ(error, "cannot find the host no-such-host.invalid");
}

// Ports 1 to 65535 are accepted. 65536 would wrap to 0 in sixteen bits, so it must be refused
// before narrowing, and signs and trailing letters, which the C number parsers tolerate, are
// refused too.
TEST(Handshake, TheCommandLinesAddressesAreReadOrRefused) {
    const struct {
        const char* text;
        // Null marks a text that must be refused; its port is then not looked at.
        const char* host;
        std::uint16_t port;
    } cases[] = {
        {"127.0.0.1:5000", "127.0.0.1", 5000},
        {"example.org:1", "example.org", 1},
        {"a:65535", "a", 65535},
        {"127.0.0.1", nullptr, 0},
        {":5000", nullptr, 0},
        {"a:", nullptr, 0},
        {"a:0", nullptr, 0},
        {"a:65536", nullptr, 0},
        {"a:50x", nullptr, 0},
        {"a:-1", nullptr, 0},
        {"a:+80", nullptr, 0},
        {"a:1234567", nullptr, 0},
    };
    for (const auto& c : cases) {
        std::string host;
        std::uint16_t port = 0;
        std::string error;
        ASSERT_EQ(ParseHostAndPort(c.text, host, port, error), c.host != nullptr) << c.text;
        if (c.host) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            // A refusal must quote the text as it was typed.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
}

} // namespace
