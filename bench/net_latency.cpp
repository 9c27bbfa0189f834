// How late a player's input reaches the other side of a network match: a host and a guest
// in this process on the loopback, each running 60 ticks a second in real time and giving an
// input every few ticks, through the network layer's impairment at a few one-way delays.
// For each input it measures the ticks from the tick it was given at to the tick it runs at
// on the other side, and the wall time between the two in ticks; and how often a side had to
// wait for the other's input; all from the first tick, since the sides start with the delay the
// greeting's round trip asks for.
// With --host or --join it plays one side, against another run of it on this machine or another,
// through RINKVANE_NET_IMPAIR; the wall time is then not measured.
//
//   build/bench/net_latency [seconds per delay]
//   build/bench/net_latency --host PORT [seconds]
//   build/bench/net_latency --join HOST:PORT [seconds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DataHashes.h"
#include "Handshake.h"
#include "Lockstep.h"
#include "NetLink.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double TickMs = 1000.0 / 60.0;
constexpr int DefaultSeconds = 8;
constexpr std::uint32_t GiveEvery = 5;

struct Row {
    Impairment impairment;
    double roundTripMs = 0;
    int delay = 0;
    std::vector<double> ticks;
    std::vector<double> wallTicks;
    int waited = 0;
    int due = 0;
};

/// One side: its lockstep, the time it started, and when each of its inputs was given.
struct Side {
    std::unique_ptr<Lockstep> lockstep;
    Lockstep::Side which;
    std::vector<Clock::time_point> givenAt;
    bool waiting = false;
};

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

/// Greets on each link of `links` (a host's, a guest's or both, in this process) until each is
/// connected; their starts, or none with the reason told.
std::vector<MatchStart> Greet(const std::vector<std::pair<NetLink*, bool>>& links) {
    NetWire::Hello hello = LocalHello("");
    std::vector<Handshake> handshakes;
    for (const auto& [link, host] : links)
        handshakes.push_back(host ? Handshake::ForHost(*link, hello, "", 0, 0)
                                  : Handshake::ForGuest(*link, hello, "the host", 5000));
    std::vector<MatchStart> starts(handshakes.size());
    for (bool pending = true; pending;) {
        pending = false;
        for (std::size_t i = 0; i < handshakes.size(); ++i) {
            starts[i] = handshakes[i].Poll();
            pending = pending || starts[i].outcome == MatchStart::Outcome::Pending;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const MatchStart& start : starts)
        if (start.outcome != MatchStart::Outcome::Connected) {
            std::fprintf(stderr, "net_latency: %s\n", start.message.c_str());
            return {};
        }
    return starts;
}

/// A side's lockstep for the match its greeting started.
std::unique_ptr<Lockstep> LockstepFor(NetLink& link, Lockstep::Side side, const MatchStart& start) {
    return std::make_unique<Lockstep>(link, side, start, Lockstep::Config{});
}

/// Plays the sides in this process (one or both, by side) in real time for `seconds`, each giving an
/// input every few ticks and a hash every 60, and measures into `row`. The wall time is measured only
/// with both sides here.
bool Play(Side* bySide[2], std::uint32_t first, Row& row, int seconds) {
    const auto start = Clock::now();
    const std::uint32_t total = first + static_cast<std::uint32_t>(seconds * 60);
    double rttSum = 0;
    int rttCount = 0;
    const auto unfinished = [&] {
        for (int s = 0; s < 2; ++s)
            if (bySide[s] && bySide[s]->lockstep->NextTick() < total)
                return true;
        return false;
    };
    while (unfinished()) {
        if (Clock::now() - start > std::chrono::seconds(seconds * 4)) {
            std::fprintf(stderr, "net_latency: the match stalled\n");
            return false;
        }
        for (int s = 0; s < 2; ++s) {
            if (!bySide[s])
                continue;
            Side& side = *bySide[s];
            Lockstep& l = *side.lockstep;
            l.Poll();
            if (l.GetState() != Lockstep::State::Running) {
                std::fprintf(stderr, "net_latency: %s\n", l.Message().c_str());
                return false;
            }
            const std::uint32_t tick = l.NextTick();
            const double dueMs = (tick - first) * TickMs;
            if (tick >= total ||
                Clock::now() < start + std::chrono::microseconds(static_cast<long>(dueMs * 1000)))
                continue;
            if (!l.CanRun(tick)) {
                side.waiting = true;
                continue;
            }
            ++row.due;
            row.waited += side.waiting ? 1 : 0;
            side.waiting = false;
            if (tick % GiveEvery == 0) {
                l.AddLocal(NetWire::Event{0, static_cast<std::int32_t>(tick), 0, 0});
                side.givenAt.push_back(Clock::now());
            }
            const Lockstep::Inputs& inputs = l.InputsFor(tick);
            const auto now = Clock::now();
            const std::size_t other = 1 - static_cast<std::size_t>(side.which);
            for (const NetWire::Event& e : inputs[other]) {
                const std::uint32_t given = static_cast<std::uint32_t>(e.a);
                row.ticks.push_back(static_cast<double>(tick - given));
                if (const Side* giver = bySide[other])
                    row.wallTicks.push_back(std::chrono::duration<double, std::milli>(
                                                now - giver->givenAt[(given - first) / GiveEvery])
                                                .count() /
                                            TickMs);
            }
            if (tick % 60 == 0)
                l.SubmitHash(tick, Fnv1a64(&tick, sizeof tick));
            rttSum += l.RoundTripMs();
            ++rttCount;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    row.roundTripMs = rttCount ? rttSum / rttCount : 0;
    row.delay = (bySide[1] ? bySide[1] : bySide[0])->lockstep->Delay();
    return true;
}

void PrintHeader(int seconds) {
    std::printf(
        "%d s a row at 60 ticks a second, from the first tick; the impairment's delay is one way, on each "
        "side\n",
        seconds);
    std::printf("%-24s %8s %6s %12s %12s %12s %8s\n", "impairment", "rtt ms", "delay", "ticks mean",
                "wall mean", "wall p95", "waited");
}

void PrintRow(const Row& row) {
    char name[64];
    std::snprintf(name, sizeof name, "delay=%d,jitter=%d,drop=%.1f", row.impairment.delayMs,
                  row.impairment.jitterMs, row.impairment.drop);
    char wall[40] = "           -            -";
    if (!row.wallTicks.empty())
        std::snprintf(wall, sizeof wall, "%12.2f %12.2f", Mean(row.wallTicks),
                      Percentile(row.wallTicks, 0.95));
    std::printf("%-24s %8.1f %6d %12.2f %s %7.1f%%\n", name, row.roundTripMs, row.delay, Mean(row.ticks),
                wall, row.due ? 100.0 * row.waited / row.due : 0.0);
}

/// Both sides in this process, on the loopback, through `row`'s impairment.
bool MeasureHere(NetLibrary& library, Row& row, int seconds) {
    NetLink hostLink(library, row.impairment);
    Impairment guestImpairment = row.impairment;
    guestImpairment.seed += 1;
    NetLink guestLink(library, guestImpairment);
    std::string error;
    if (!hostLink.Host(0, error) || !guestLink.Join("127.0.0.1", hostLink.Port(), error)) {
        std::fprintf(stderr, "net_latency: %s\n", error.c_str());
        return false;
    }
    const std::vector<MatchStart> starts = Greet({{&hostLink, true}, {&guestLink, false}});
    if (starts.empty())
        return false;
    Side host{LockstepFor(hostLink, Lockstep::Side::Host, starts[0]), Lockstep::Side::Host, {}, false};
    Side guest{LockstepFor(guestLink, Lockstep::Side::Guest, starts[1]), Lockstep::Side::Guest, {}, false};
    Side* bySide[2] = {&guest, &host};
    return Play(bySide, starts[0].firstTick, row, seconds);
}

/// One side in this process, hosting on `port` or joining `where`, through RINKVANE_NET_IMPAIR.
int MeasureOneSide(NetLibrary& library, bool host, const std::string& where, int seconds) {
    Row row;
    std::string error;
    std::string name;
    std::uint16_t port = 0;
    if (!ImpairmentFromEnvironment(row.impairment, error) ||
        !(host ? ParsePort(where, port, error) : ParseHostAndPort(where, name, port, error))) {
        std::fprintf(stderr, "net_latency: %s\n", error.c_str());
        return 2;
    }
    NetLink link(library, row.impairment);
    if (!(host ? link.Host(port, error) : link.Join(name, port, error))) {
        std::fprintf(stderr, "net_latency: %s\n", error.c_str());
        return 1;
    }
    const std::vector<MatchStart> starts = Greet({{&link, host}});
    if (starts.empty())
        return 1;
    const Lockstep::Side which = host ? Lockstep::Side::Host : Lockstep::Side::Guest;
    Side side{LockstepFor(link, which, starts[0]), which, {}, false};
    Side* bySide[2] = {host ? nullptr : &side, host ? &side : nullptr};
    if (!Play(bySide, starts[0].firstTick, row, seconds))
        return 1;
    // The other side may still need our last ticks' inputs: stay a while before the goodbye.
    const auto end = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < end && side.lockstep->GetState() == Lockstep::State::Running) {
        side.lockstep->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    PrintHeader(seconds);
    PrintRow(row);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool oneSide = argc >= 3 && (std::string(argv[1]) == "--host" || std::string(argv[1]) == "--join");
    const int secondsArg = oneSide ? 3 : 1;
    const int seconds = argc > secondsArg ? std::max(1, std::atoi(argv[secondsArg])) : DefaultSeconds;
    NetLibrary library;
    if (!library.Ready()) {
        std::fprintf(stderr, "net_latency: ENet could not be set up\n");
        return 1;
    }
    if (oneSide)
        return MeasureOneSide(library, std::string(argv[1]) == "--host", argv[2], seconds);
    PrintHeader(seconds);
    for (const Impairment& impairment :
         {Impairment{0.0, 0, 0, 1}, Impairment{0.0, 20, 0, 1}, Impairment{0.0, 50, 0, 1},
          Impairment{0.0, 100, 0, 1}, Impairment{0.2, 50, 20, 1}}) {
        Row row;
        row.impairment = impairment;
        if (!MeasureHere(library, row, seconds))
            return 1;
        PrintRow(row);
        std::fflush(stdout);
    }
    return 0;
}
