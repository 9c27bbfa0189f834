#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DataHashes.h"
#include "Handshake.h"
#include "Lockstep.h"
#include "NetLink.h"

/// A host and a guest on the loopback, each with its own link (and impairment), greeted in turn from one
/// thread as two processes would greet at once.
struct NetPair {
    NetLibrary library;
    std::unique_ptr<NetLink> host;
    std::unique_ptr<NetLink> guest;
    std::uint16_t port = 0;

    explicit NetPair(const Impairment& hostImpairment = {}, const Impairment& guestImpairment = {})
        : host(std::make_unique<NetLink>(library, hostImpairment)),
          guest(std::make_unique<NetLink>(library, guestImpairment)) {}

    /// Hosts on a port the system picks and joins it; false with the reason in `error`.
    bool Connect(std::string& error) {
        if (!library.Ready() || !host->Host(0, error))
            return false;
        port = host->Port();
        return guest->Join("127.0.0.1", port, error);
    }

    /// Both sides' outcomes of greeting with these hellos.
    std::pair<MatchStart, MatchStart> Greet(const NetWire::Hello& hostHello, const NetWire::Hello& guestHello,
                                            const std::string& choices = "players=2") {
        Handshake h = Handshake::ForHost(*host, hostHello, choices, 0, 5000);
        Handshake g = Handshake::ForGuest(*guest, guestHello, "127.0.0.1:" + std::to_string(port), 5000);
        MatchStart hs, gs;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((hs.outcome == MatchStart::Outcome::Pending || gs.outcome == MatchStart::Outcome::Pending) &&
               std::chrono::steady_clock::now() < end) {
            hs = h.Poll();
            gs = g.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return {hs, gs};
    }
};

/// A plain hello both sides agree on.
inline NetWire::Hello TestHello() {
    NetWire::Hello hello;
    hello.gameVersion = "1.0.0";
    hello.files = {{"puck.bmp", true, 0x1234}, {"goal.wav", true, 0x5678}};
    return hello;
}

/// Both lockstep sides polled in turn, each running every tick it can, until `until` says stop or
/// `timeoutMs` passes. `give(side, tick)` gives a side's local events as the tick is next to run.
/// Returns whether `until` was met.
inline bool RunBoth(Lockstep& host, Lockstep& guest,
                    const std::function<void(Lockstep&, Lockstep::Side)>& step,
                    const std::function<bool()>& until, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!until()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        host.Poll();
        guest.Poll();
        step(host, Lockstep::Side::Host);
        step(guest, Lockstep::Side::Guest);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}
