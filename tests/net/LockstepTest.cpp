/*
 * Plays two Lockstep objects against each other over a pair of loopback links, in one thread.
 * Match connects and greets the links and builds a lockstep per side; RunBoth then polls both in
 * turn and hands each to a step callback, which takes the inputs of the ticks that may run. Where
 * inputs are kept, they pile up in hostRan and guestRan, which ExpectAgreed compares with each
 * other and with the events Given produces again. Match leaves its locksteps null when connecting
 * fails, so each test asserts `connected` before using them.
 */
#include <gtest/gtest.h>

#include "NetPair.h"

namespace {

using Event = NetWire::Event;
using Side = Lockstep::Side;

/// What a side gives while `tick` is next to run: a varying few events that name their side and tick.
std::vector<Event> Given(Side side, std::uint32_t tick) {
    std::vector<Event> events;
    // The count cycles with period 4, so some ticks carry no events at all. For a side whose value
    // is 0, ticks 0 to 3 give 0, 3, 2 and 1 events. The result depends on nothing but the
    // arguments, which lets ExpectAgreed rebuild the same events later.
    const int count = static_cast<int>((tick * 7 + static_cast<std::uint32_t>(side) * 3) % 4);
    for (int i = 0; i < count; ++i)
        events.push_back(Event{static_cast<std::uint8_t>(side), static_cast<std::int32_t>(tick), i, -i});
    return events;
}

/// A connected pair with a lockstep on each side, for a match starting at tick 0.
class Match {
public:
    explicit Match(const Impairment& impairment = {}) : pair(impairment, impairment) {
        std::string error;
        connected = pair.Connect(error);
        EXPECT_TRUE(connected) << error;
        // Returning here leaves host and guest null, because a lockstep needs the outcome of a
        // finished greeting.
        if (!connected)
            return;
        const auto [h, g] = pair.Greet(TestHello(), TestHello());
        connected =
            h.outcome == MatchStart::Outcome::Connected && g.outcome == MatchStart::Outcome::Connected;
        EXPECT_TRUE(connected) << h.message << " / " << g.message;
        host = std::make_unique<Lockstep>(*pair.host, Side::Host, h, Lockstep::Config{});
        guest = std::make_unique<Lockstep>(*pair.guest, Side::Guest, g, Lockstep::Config{});
    }

    /// Runs both sides until each has run `ticks` ticks, giving Given's events and keeping every tick's
    /// inputs as each side ran them.
    bool Run(std::uint32_t ticks, int timeoutMs) {
        return RunBoth(
            *host, *guest,
            [&](Lockstep& side, Side which) {
                // The number of ticks already kept doubles as the next tick's number, which holds
                // because the match starts at tick 0 and each tick run adds one entry. A later
                // call with a larger `ticks` would carry on from there.
                auto& ran = which == Side::Host ? hostRan : guestRan;
                while (ran.size() < ticks && side.CanRun(static_cast<std::uint32_t>(ran.size()))) {
                    const std::uint32_t tick = static_cast<std::uint32_t>(ran.size());
                    // Local events go in before InputsFor takes the tick, so they are given while
                    // that tick is still next to run, as Given assumes.
                    for (const Event& e : Given(which, tick))
                        side.AddLocal(e);
                    ran.push_back(side.InputsFor(tick));
                }
            },
            [&] { return hostRan.size() >= ticks && guestRan.size() >= ticks; }, timeoutMs);
    }

    // Declared before the locksteps, which are built on its links: members are destroyed in
    // reverse order, so the links outlive them.
    NetPair pair;
    bool connected = false;
    std::unique_ptr<Lockstep> host;
    std::unique_ptr<Lockstep> guest;
    std::vector<Lockstep::Inputs> hostRan;
    std::vector<Lockstep::Inputs> guestRan;
};

/// Every event each side gave, in order, is in the ticks run, each once, never before the tick it was
/// given at; and the two sides ran the same inputs tick for tick.
void ExpectAgreed(const Match& m) {
    // A fatal check, because the loops below index both vectors by the same tick.
    ASSERT_EQ(m.hostRan.size(), m.guestRan.size());
    for (std::size_t t = 0; t < m.hostRan.size(); ++t)
        ASSERT_EQ(m.hostRan[t], m.guestRan[t]) << "tick " << t;
    for (Side side : {Side::Guest, Side::Host}) {
        std::vector<Event> ran;
        for (std::size_t t = 0; t < m.hostRan.size(); ++t)
            for (const Event& e : m.hostRan[t][static_cast<std::size_t>(side)]) {
                // Given stores the tick in `a`. The comparison is strict: an event given at tick
                // 10 may run at tick 11 at the earliest.
                EXPECT_GT(t, static_cast<std::size_t>(e.a)) << "an event ran before it was given";
                ran.push_back(e);
            }
        std::vector<Event> given;
        // Regenerates whole ticks until there are at least as many events as ran, then cuts the
        // surplus. Events given near the end may still be waiting out the input delay, so what ran
        // has to be a prefix of what was given, not all of it.
        for (std::uint32_t t = 0; given.size() < ran.size(); ++t)
            for (const Event& e : Given(side, t))
                given.push_back(e);
        given.resize(ran.size());
        EXPECT_EQ(ran, given);
        // Catches a run that lost or withheld nearly everything, which the prefix comparison alone
        // would accept. Given averages 1.5 events a tick, so 200 ticks give about 300 events and
        // more than 100 must have run.
        EXPECT_GT(ran.size(), m.hostRan.size() / 2) << "most of the given events ran";
    }
}

struct NetworkCase {
    const char* name;
    Impairment impairment;
    std::uint32_t ticks;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name for a failing
// parameter instead of the struct's raw bytes.
void PrintTo(const NetworkCase& c, std::ostream* out) {
    *out << c.name;
}

class LockstepAgrees : public testing::TestWithParam<NetworkCase> {};

TEST_P(LockstepAgrees, BothSidesRunTheSameInputsTickForTick) {
    Match m(GetParam().impairment);
    ASSERT_TRUE(m.connected);
    ASSERT_TRUE(m.Run(GetParam().ticks, 8000));
    ExpectAgreed(m);
    EXPECT_EQ(m.host->GetState(), Lockstep::State::Running);
    EXPECT_EQ(m.guest->GetState(), Lockstep::State::Running);
    // The measured round trip holds both ways' delay, and the input delay follows it.
    const double heldBothWays = 2.0 * GetParam().impairment.delayMs;
    // Both links carry the same impairment, so a round trip is held twice. With a delay of 60 ms
    // and a jitter of 10 ms the accepted range is 108 to 200 ms; the extra 60 ms leaves room for
    // polling and scheduling.
    EXPECT_GE(m.host->RoundTripMs(), heldBothWays * 0.9);
    EXPECT_LE(m.host->RoundTripMs(), heldBothWays + 2.0 * GetParam().impairment.jitterMs + 60.0);
    if (GetParam().impairment.delayMs >= 50) {
        EXPECT_GE(m.host->Delay(), 4);
    }
}

// All cases share the 8000 ms limit in the test body, so a case's tick count has to be reachable
// at its network's pace. The lambda turns each name into part of the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Networks, LockstepAgrees,
                         testing::Values(NetworkCase{"Clean", {}, 600},
                                         NetworkCase{"DropsDelaysReorders", {0.25, 20, 30, 7}, 200},
                                         NetworkCase{"LongDelay", {0.1, 60, 10, 11}, 120}),
                         [](const testing::TestParamInfo<NetworkCase>& info) { return info.param.name; });

TEST(Lockstep, NeitherSideRunsAheadOfTheOther) {
    Match m;
    ASSERT_TRUE(m.connected);
    // Only the host runs: it gets as far as the guest's first scheduled ticks allow, and no further.
    RunBoth(
        *m.host, *m.guest,
        [&](Lockstep& side, Side which) {
            if (which == Side::Host)
                while (side.CanRun(side.NextTick()))
                    m.hostRan.push_back(side.InputsFor(side.NextTick()));
        },
        [] { return false; }, 300);
    // The stop condition is never true, so RunBoth uses up its 300 ms and its false result is
    // ignored. The guest is polled but never runs a tick, so the host can run ticks 0 to Delay() -
    // 1 and then has to wait.
    EXPECT_EQ(m.hostRan.size(), static_cast<std::size_t>(m.guest->Delay()));
    EXPECT_FALSE(m.host->CanRun(m.host->NextTick()));
}

TEST(Lockstep, DifferingHashesEndTheMatchAtTheirTickOnBothSides) {
    Match m;
    ASSERT_TRUE(m.connected);
    const std::uint32_t differs = 180;
    std::uint32_t hashed[2] = {0, 0};
    RunBoth(
        *m.host, *m.guest,
        [&](Lockstep& side, Side which) {
            const std::size_t s = static_cast<std::size_t>(which);
            while (side.CanRun(side.NextTick())) {
                const std::uint32_t tick = side.NextTick();
                // The inputs are not needed, but the call is: it moves NextTick on, and without it
                // this loop would not end.
                side.InputsFor(tick);
                if (tick > 0 && tick % 60 == 0) {
                    // Both sides submit the same value, such as 1860 at tick 60, until tick 180,
                    // where they submit 1000 and 1001.
                    side.SubmitHash(tick, tick == differs ? 1000 + s : tick * 31);
                    hashed[s] = tick;
                }
            }
        },
        [&] {
            return m.host->GetState() != Lockstep::State::Running &&
                   m.guest->GetState() != Lockstep::State::Running;
        },
        5000);
    for (Lockstep* side : {m.host.get(), m.guest.get()}) {
        EXPECT_EQ(side->GetState(), Lockstep::State::Desync);
        EXPECT_EQ(side->DesyncTick(), differs);
        EXPECT_NE(side->Message().find("tick 180"), std::string::npos) << side->Message();
        EXPECT_FALSE(side->CanRun(side->NextTick()));
    }
    // At least, not exactly: a side may run past tick 180 before the other's hash reaches it.
    EXPECT_GE(hashed[0], differs);
    EXPECT_GE(hashed[1], differs);
}

struct LeaveCase {
    const char* name;
    /// How the guest goes.
    void (*leave)(Match&);
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class SideLeaves : public testing::TestWithParam<LeaveCase> {};

TEST_P(SideLeaves, TheOtherSeesTheMatchLostWithinTwoSeconds) {
    Match m;
    ASSERT_TRUE(m.connected);
    ASSERT_TRUE(m.Run(60, 3000));
    GetParam().leave(m);
    // Only the host is polled from here on. That silence is the whole of the StoppedAnswering
    // case, whose `leave` does nothing.
    const auto left = std::chrono::steady_clock::now();
    while (m.host->GetState() == Lockstep::State::Running &&
           std::chrono::steady_clock::now() - left < std::chrono::seconds(3)) {
        m.host->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto took = std::chrono::steady_clock::now() - left;
    EXPECT_EQ(m.host->GetState(), Lockstep::State::Lost);
    // The loop waits up to three seconds, longer than this bound, so a late loss fails here while
    // a loss never noticed fails the state check.
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_FALSE(m.host->CanRun(m.host->NextTick()));
    EXPECT_FALSE(m.host->Message().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, SideLeaves,
                         testing::Values(LeaveCase{"Destroyed",
                                                   [](Match& m) {
                                                       // The lockstep goes before the link it was built on.
                                                       m.guest.reset();
                                                       m.pair.guest.reset();
                                                   }},
                                         LeaveCase{"Crashed", [](Match& m) { m.pair.guest->Abandon(); }},
                                         // Alive but silent: its process hangs, or its network went away.
                                         LeaveCase{"StoppedAnswering", [](Match&) {}}),
                         [](const testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

/// Packets a broken or hostile peer could send, each to be dropped whole.
std::vector<NetWire::Bytes> HostilePackets() {
    NetWire::Inputs far;
    far.firstTick = 0x7fffffff;
    far.ticks = {{Event{1, 2, 3, 4}}};
    // Two ticks starting at the largest 32-bit number: the second, which carries the event, wraps
    // round to tick 0.
    NetWire::Inputs wrapping;
    wrapping.firstTick = 0xffffffff;
    wrapping.ticks = {{}, {Event{1, 2, 3, 4}}};
    NetWire::Inputs real;
    real.firstTick = 5;
    real.ticks = {{Event{1, 2, 3, 4}}, {}};
    NetWire::Bytes truncated = NetWire::Encode(real);
    truncated.pop_back();
    NetWire::Bytes otherVersion = NetWire::Encode(real);
    // Byte 4 belongs to the protocol version.
    otherVersion[4] = 99;
    return {{},
            {0xff},
            NetWire::Bytes(3000, 0xab),
            truncated,
            otherVersion,
            NetWire::Encode(far),
            NetWire::Encode(wrapping),
            NetWire::Encode(NetWire::Start{"players=1", 0})};
}

TEST(Lockstep, HostilePacketsMidMatchChangeNothing) {
    Match m;
    ASSERT_TRUE(m.connected);
    const std::vector<NetWire::Bytes> packets = HostilePackets();
    std::size_t sent = 0;
    ASSERT_TRUE(RunBoth(
        *m.host, *m.guest,
        [&](Lockstep& side, Side which) {
            auto& ran = which == Side::Host ? m.hostRan : m.guestRan;
            while (ran.size() < 240 && side.CanRun(side.NextTick())) {
                for (const Event& e : Given(which, side.NextTick()))
                    side.AddLocal(e);
                ran.push_back(side.InputsFor(side.NextTick()));
            }
            // Sends one packet per step, each first on the inputs channel and then on control:
            // `sent` 0 and 1 both pick packet 0, 2 and 3 pick packet 1.
            if (which == Side::Guest && sent < 2 * packets.size()) {
                // Behind the guest's back, on both channels.
                m.pair.guest->Send(sent % 2 ? NetChannel::Control : NetChannel::Inputs, packets[sent / 2]);
                ++sent;
            }
        },
        [&] { return m.hostRan.size() >= 240 && m.guestRan.size() >= 240; }, 5000));
    ExpectAgreed(m);
    EXPECT_EQ(m.host->GetState(), Lockstep::State::Running);
    EXPECT_EQ(m.guest->GetState(), Lockstep::State::Running);
}

} // namespace
