#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Impairment.h"

struct _ENetHost;
struct _ENetPeer;

/// ENet set up for the process while it lives: make one, in main, before any link, and keep it until the
/// last link is gone. Links take it to show that it is there.
class NetLibrary {
public:
    NetLibrary();
    ~NetLibrary();
    NetLibrary(const NetLibrary&) = delete;
    NetLibrary& operator=(const NetLibrary&) = delete;

    /// false when ENet could not be set up: no link can be made.
    bool Ready() const { return m_ready; }

private:
    bool m_ready = false;
};

/// Reads a UDP port, 1 to 65535, as `--host` takes it; false with `error` saying why not.
bool ParsePort(const std::string& text, std::uint16_t& port, std::string& error);
/// Reads "HOST:PORT" as `--join` takes it (a name or an IPv4 address, then the port); false with `error`
/// saying why not.
bool ParseHostAndPort(const std::string& text, std::string& host, std::uint16_t& port, std::string& error);

/// The two channels of a link: control messages arrive once each and in order; inputs may be lost,
/// repeated or reordered, and are sent again by the sender until acknowledged.
enum class NetChannel : std::uint8_t { Control = 0, Inputs = 1 };

/// One message as it arrived.
struct NetPacket {
    NetChannel channel = NetChannel::Control;
    std::vector<std::uint8_t> bytes;
};

/// A UDP link to the one other side of a match, over ENet. The host binds a port and takes the first
/// side of ours that connects (a second is turned away); the guest connects to it. Nothing here blocks
/// but Wait and Close: the game's loop calls Service every pass. A side that stops answering is seen as
/// closed within two seconds.
class NetLink {
public:
    /// How the link ended, from the other side's farewell; None while open or for a silent loss.
    enum class Farewell : std::uint32_t { None = 0, Closed = 1, Busy = 2 };

    explicit NetLink(const NetLibrary& library, const Impairment& impairment = {});
    /// Says goodbye to a connected peer, briefly waiting for it to hear.
    ~NetLink();
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

    /// Listens on `port` of every address (0: one the system picks, see Port). false with `error` when the
    /// port cannot be had.
    bool Host(std::uint16_t port, std::string& error);
    /// Starts connecting to `host` (a name or an IPv4 address) at `port`. false with `error` when the name
    /// is not found; an answer that never comes is the caller's to time out (Connected stays false).
    bool Join(const std::string& host, std::uint16_t port, std::string& error);

    /// The local port: the one asked for, or the one the system picked for 0.
    std::uint16_t Port() const;
    bool Connected() const { return m_peer != nullptr; }
    /// The connection was made and has ended: closed by either side or lost.
    bool Closed() const { return m_closed; }
    Farewell HowClosed() const { return m_farewell; }

    /// Sends what is due, then takes every event that has arrived; with `waitMs`, first waits up to that
    /// long for one.
    void Service(int waitMs = 0);
    /// Services until `done` says so or `timeoutMs` passes; whether it did.
    template <typename Done> bool Wait(Done done, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Service();
        while (!done()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            Service(static_cast<int>(left.count() < ServiceSliceMs ? left.count() : ServiceSliceMs));
        }
        return true;
    }

    /// Queues a message to the peer; nothing while not connected. Pushed out by the next Service, or Flush.
    void Send(NetChannel channel, const std::vector<std::uint8_t>& bytes);
    /// Pushes out what is queued now.
    void Flush();
    /// The oldest message not yet taken; false when none is waiting.
    bool Receive(NetPacket& packet);

    /// Ends the connection once what is queued has been sent and acknowledged; Service carries it out.
    void Disconnect();
    /// Disconnect, waiting up to `waitMs` for the peer to hear; after it the link is closed.
    void Close(int waitMs);
    /// Drops everything at once with no word to the peer, as a crash would: for tests of a lost side.
    void Abandon();

private:
    /// The longest a Wait sleeps at a time, so held packets go out on time.
    static constexpr int ServiceSliceMs = 2;

    struct Held {
        std::chrono::steady_clock::time_point due;
        NetChannel channel;
        std::vector<std::uint8_t> bytes;
    };

    bool CreateHost(const void* address, std::size_t peers, std::string& error);
    void Accept(_ENetPeer* peer, std::uint32_t data);
    void SendNow(NetChannel channel, const std::vector<std::uint8_t>& bytes);
    void ReleaseHeld();

    _ENetHost* m_host = nullptr;
    _ENetPeer* m_peer = nullptr;
    /// The guest's connection while it is being made.
    _ENetPeer* m_connecting = nullptr;
    bool m_hosting = false;
    bool m_closed = false;
    Farewell m_farewell = Farewell::None;
    std::deque<NetPacket> m_received;

    Impairment m_impairment;
    ImpairmentDraws m_draws;
    /// Packets the impairment holds, in the order they were sent.
    std::vector<Held> m_held;
    std::chrono::steady_clock::time_point m_lastReliableDue;
};
