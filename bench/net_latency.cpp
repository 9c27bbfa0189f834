// How late a player's input reaches the other side of a network match: a host and a guest
// in this process on the loopback, each running 60 ticks a second in real time and giving an
// input every few ticks, through the network layer's impairment at a few one-way delays.
// For each input it measures the ticks from the tick it was given at to the tick it runs at
// on the other side, and the wall time between the two in ticks; and how often a side had to
// wait for the other's input. The first seconds, while the delay settles, are not counted.
//
//   build/bench/net_latency [seconds per delay]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Handshake.h"
#include "Lockstep.h"
#include "NetLink.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double TickMs = 1000.0 / 60.0;
constexpr int DefaultSeconds = 8;
constexpr int SettleSeconds = 2;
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

bool Measure(NetLibrary& library, Row& row, int seconds) {
    NetLink hostLink(library, row.impairment);
    Impairment guestImpairment = row.impairment;
    guestImpairment.seed += 1;
    NetLink guestLink(library, guestImpairment);
    std::string error;
    if (!hostLink.Host(0, error) || !guestLink.Join("127.0.0.1", hostLink.Port(), error)) {
        std::fprintf(stderr, "net_latency: %s\n", error.c_str());
        return false;
    }
    NetWire::Hello hello;
    hello.gameVersion = "bench";
    Handshake h = Handshake::ForHost(hostLink, hello, "", 0, 5000);
    Handshake g = Handshake::ForGuest(guestLink, hello, "127.0.0.1", 5000);
    MatchStart hs, gs;
    while (hs.outcome == MatchStart::Outcome::Pending || gs.outcome == MatchStart::Outcome::Pending) {
        hs = h.Poll();
        gs = g.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (hs.outcome != MatchStart::Outcome::Connected || gs.outcome != MatchStart::Outcome::Connected) {
        std::fprintf(stderr, "net_latency: %s%s\n", hs.message.c_str(), gs.message.c_str());
        return false;
    }
    Side sides[2];
    sides[0].which = Lockstep::Side::Guest;
    sides[0].lockstep = std::make_unique<Lockstep>(guestLink, Lockstep::Side::Guest, 0, Lockstep::Config{});
    sides[1].which = Lockstep::Side::Host;
    sides[1].lockstep = std::make_unique<Lockstep>(hostLink, Lockstep::Side::Host, 0, Lockstep::Config{});

    const auto start = Clock::now();
    const std::uint32_t settle = static_cast<std::uint32_t>(SettleSeconds * 60);
    const std::uint32_t total = static_cast<std::uint32_t>(seconds * 60);
    double rttSum = 0;
    int rttCount = 0;
    while (sides[0].lockstep->NextTick() < total || sides[1].lockstep->NextTick() < total) {
        if (Clock::now() - start > std::chrono::seconds(seconds * 4)) {
            std::fprintf(stderr, "net_latency: the match stalled\n");
            return false;
        }
        for (Side& side : sides) {
            Lockstep& l = *side.lockstep;
            l.Poll();
            if (l.GetState() != Lockstep::State::Running) {
                std::fprintf(stderr, "net_latency: %s\n", l.Message().c_str());
                return false;
            }
            const std::uint32_t tick = l.NextTick();
            if (tick >= total ||
                Clock::now() < start + std::chrono::microseconds(static_cast<long>(tick * TickMs * 1000)))
                continue;
            if (!l.CanRun(tick)) {
                side.waiting = true;
                continue;
            }
            if (tick >= settle) {
                ++row.due;
                row.waited += side.waiting ? 1 : 0;
            }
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
                if (given < settle)
                    continue;
                // sides[] is in the lockstep's side order.
                const Side& giver = sides[other];
                row.ticks.push_back(static_cast<double>(tick - given));
                row.wallTicks.push_back(
                    std::chrono::duration<double, std::milli>(now - giver.givenAt[given / GiveEvery])
                        .count() /
                    TickMs);
            }
            if (tick >= settle) {
                rttSum += l.RoundTripMs();
                ++rttCount;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    row.roundTripMs = rttCount ? rttSum / rttCount : 0;
    row.delay = sides[1].lockstep->Delay();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(SettleSeconds + 1, std::atoi(argv[1])) : DefaultSeconds;
    NetLibrary library;
    if (!library.Ready()) {
        std::fprintf(stderr, "net_latency: ENet could not be set up\n");
        return 1;
    }
    std::vector<Row> rows;
    for (const Impairment& impairment :
         {Impairment{0.0, 0, 0, 1}, Impairment{0.0, 20, 0, 1}, Impairment{0.0, 50, 0, 1},
          Impairment{0.0, 100, 0, 1}, Impairment{0.2, 50, 20, 1}}) {
        rows.emplace_back();
        rows.back().impairment = impairment;
    }
    std::printf(
        "%d s a row at 60 ticks a second, the first %d s not counted; delay is one way, on each side\n",
        seconds, SettleSeconds);
    std::printf("%-24s %8s %6s %12s %12s %12s %8s\n", "impairment", "rtt ms", "delay", "ticks mean",
                "wall mean", "wall p95", "waited");
    for (Row& row : rows) {
        if (!Measure(library, row, seconds))
            return 1;
        char name[64];
        std::snprintf(name, sizeof name, "delay=%d,jitter=%d,drop=%.1f", row.impairment.delayMs,
                      row.impairment.jitterMs, row.impairment.drop);
        std::printf("%-24s %8.1f %6d %12.2f %12.2f %12.2f %7.1f%%\n", name, row.roundTripMs, row.delay,
                    Mean(row.ticks), Mean(row.wallTicks), Percentile(row.wallTicks, 0.95),
                    row.due ? 100.0 * row.waited / row.due : 0.0);
    }
    return 0;
}
