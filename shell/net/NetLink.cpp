/*
 * Carries messages between two machines over ENet, on one reliable and one unsequenced channel,
 * with an optional simulated poor network on the sending side. Host or Join creates the socket,
 * and from then on Service does the work: it releases held packets, turns ENet's events into a
 * current peer, a queue for Receive and a closed state. A connection exists while m_peer is set;
 * m_connecting marks a join not yet answered. Once m_closed is set, Accept takes no further peer.
 * Sending passes through m_held when an impairment is active.
 */
#include "NetLink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <enet/enet.h>

#include "NetWire.h"

namespace {
// NetChannel values are cast directly to ENet channel numbers, so this must cover each of them,
// and both ends open the same number.
constexpr std::size_t ChannelCount = 2;
/// The largest message we take; ENet refuses larger ones itself, this keeps a hostile peer's to a size
/// worth reading.
constexpr std::size_t MaxPacketBytes = 1u << 17;
/// How soon a silent peer is given up: ENet pings every PingMs and drops a peer whose oldest unanswered
/// reliable message is TimeoutMaxMs old, so a lost side is noticed within two seconds.
constexpr enet_uint32 PingMs = 200;
constexpr enet_uint32 TimeoutMinMs = 1000;
constexpr enet_uint32 TimeoutMaxMs = 1200;
} // namespace

bool ParsePort(const std::string& text, std::uint16_t& port, std::string& error) {
    unsigned long value = 0;
    bool digits = !text.empty() && text.size() <= 5;
    for (char c : text) {
        digits = digits && c >= '0' && c <= '9';
        // A non-digit may wrap this unsigned sum, which does no harm because `digits` is then
        // already false. "70000" passes the digit test and is refused by the range.
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (!digits || value < 1 || value > 65535) {
        error = "'" + text + "' is not a port from 1 to 65535";
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

bool ParseHostAndPort(const std::string& text, std::string& host, std::uint16_t& port, std::string& error) {
    // The last colon splits the text, so "::1:5000" gives host "::1" and port 5000. Neither output
    // is written unless the whole text is accepted.
    const std::size_t colon = text.rfind(':');
    std::string ignored;
    if (colon == std::string::npos || colon == 0 || !ParsePort(text.substr(colon + 1), port, ignored)) {
        error = "'" + text + "' is not HOST:PORT with a port from 1 to 65535";
        return false;
    }
    host = text.substr(0, colon);
    return true;
}

NetLibrary::NetLibrary() : m_ready(enet_initialize() == 0) {}

NetLibrary::~NetLibrary() {
    if (m_ready)
        enet_deinitialize();
}

// The library object is not kept, but it must outlive the link, since the destructor still calls
// ENet.
NetLink::NetLink(const NetLibrary&, const Impairment& impairment)
    : m_impairment(impairment), m_draws(impairment.seed) {}

NetLink::~NetLink() {
    // Gives the goodbye up to 200 ms to be delivered before the socket goes; after Abandon there
    // is no host and this returns at once.
    Close(200);
    if (m_host)
        enet_host_destroy(m_host);
}

bool NetLink::CreateHost(const void* address, std::size_t peers, std::string& error) {
    // A null address leaves the socket unbound to a chosen port, as a joining side needs. The two
    // zeros set no bandwidth limit.
    m_host = enet_host_create(static_cast<const ENetAddress*>(address), peers, ChannelCount, 0, 0);
    if (!m_host) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool NetLink::Host(std::uint16_t port, std::string& error) {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Room for a second to connect, only to be told the match is taken.
    std::string why;
    if (!CreateHost(&address, 2, why)) {
        error = "cannot listen on UDP port " + std::to_string(port) + ": " + why;
        return false;
    }
    m_hosting = true;
    return true;
}

bool NetLink::Join(const std::string& host, std::uint16_t port, std::string& error) {
    ENetAddress address{};
    if (host.empty() || enet_address_set_host(&address, host.c_str()) != 0) {
        error = "cannot find the host " + host;
        return false;
    }
    address.port = port;
    std::string why;
    if (!CreateHost(nullptr, 1, why)) {
        error = "cannot open a UDP socket: " + why;
        return false;
    }
    // Success here means only that the attempt has begun: m_peer is set later, when Service sees
    // the connect event. The magic travels with the request for the host to check.
    m_connecting = enet_host_connect(m_host, &address, ChannelCount, NetWire::Magic);
    if (!m_connecting) {
        error = "cannot connect to " + host;
        return false;
    }
    return true;
}

// Asks the socket itself, so it also gives the port the system picked when port 0 was requested.
// Returns 0 if there is no socket.
std::uint16_t NetLink::Port() const {
    ENetAddress address{};
    if (!m_host || enet_socket_get_address(m_host->socket, &address) != 0)
        return 0;
    return address.port;
}

void NetLink::Accept(_ENetPeer* peer, std::uint32_t data) {
    // Ours connect with our magic, and a match has one peer: anything else is turned away.
    if (data != NetWire::Magic || m_peer || m_closed) {
        // Drops this peer at once, with Busy as the reason the other side reads, and raises no
        // disconnect event here, so the current match is untouched.
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(Farewell::Busy));
        return;
    }
    m_peer = peer;
    m_connecting = nullptr;
    enet_peer_ping_interval(peer, PingMs);
    // The 0 keeps ENet's default for the limit on retries.
    enet_peer_timeout(peer, 0, TimeoutMinMs, TimeoutMaxMs);
}

void NetLink::Service(int waitMs) {
    if (!m_host)
        return;
    ReleaseHeld();
    ENetEvent event;
    int wait = waitMs;
    while (m_host && enet_host_service(m_host, &event, static_cast<enet_uint32>(wait)) > 0) {
        // Only the first call may block; the rest drain what is already there. With waitMs 10, a
        // packet arriving after 3 ms ends the wait at 3 ms.
        wait = 0;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // ENet passes the connect data only to the side that was called, so a joining side
            // supplies the magic itself and relies on the peer being the one it dialled.
            if (m_hosting || event.peer == m_connecting)
                Accept(event.peer, m_hosting ? event.data : NetWire::Magic);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer == m_peer && event.packet->dataLength <= MaxPacketBytes &&
                event.channelID < ChannelCount) {
                NetPacket packet;
                packet.channel = static_cast<NetChannel>(event.channelID);
                packet.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                m_received.push_back(std::move(packet));
            }
            // ENet hands over ownership of a received packet, so it is destroyed here whether its
            // bytes were copied or it was ignored.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // This also covers a join that never got an answer. Messages already in m_received
            // stay readable after the close.
            if (event.peer == m_peer || event.peer == m_connecting) {
                m_farewell = event.data == static_cast<enet_uint32>(Farewell::Busy)     ? Farewell::Busy
                             : event.data == static_cast<enet_uint32>(Farewell::Closed) ? Farewell::Closed
                                                                                        : Farewell::None;
                m_closed = true;
                // Clearing m_peer is also what ends the wait in Close.
                m_peer = nullptr;
                m_connecting = nullptr;
                m_held.clear();
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void NetLink::Send(NetChannel channel, const std::vector<std::uint8_t>& bytes) {
    if (!m_peer)
        return;
    if (!m_impairment.Active()) {
        SendNow(channel, bytes);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    auto due = now + std::chrono::milliseconds(m_impairment.delayMs);
    if (channel == NetChannel::Control) {
        // The reliable channel is held as a whole, in order: ENet would deliver it so anyway.
        due = std::max(due, m_lastReliableDue);
        m_lastReliableDue = due;
    } else {
        // The drop is drawn before the jitter, and control messages draw nothing. Changing this
        // order or count would change what a given seed produces.
        if (m_draws.Unit() < m_impairment.drop)
            return;
        // With delay=40 and jitter=30 a packet is due 40 to 70 ms from now, so a later one can
        // overtake it.
        due += std::chrono::milliseconds(m_draws.UpTo(m_impairment.jitterMs));
    }
    m_held.push_back(Held{due, channel, bytes});
}

// Needs m_peer set, which both callers check.
void NetLink::SendNow(NetChannel channel, const std::vector<std::uint8_t>& bytes) {
    // Inputs go unsequenced: a late packet still brings what it carries, and nothing waits for a lost one.
    const enet_uint32 flags =
        channel == NetChannel::Control ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // ENet owns the packet once the send succeeds; on failure, such as a peer already
    // disconnecting, it is still ours to free.
    if (packet && enet_peer_send(m_peer, static_cast<enet_uint8>(channel), packet) != 0)
        enet_packet_destroy(packet);
}

void NetLink::ReleaseHeld() {
    if (m_held.empty() || !m_peer)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Stable, so held packets due at once keep their order.
    auto due =
        std::stable_partition(m_held.begin(), m_held.end(), [&](const Held& h) { return h.due <= now; });
    // The due packets are moved out before the erase, which would invalidate `due` and destroy
    // them.
    std::vector<Held> released(std::make_move_iterator(m_held.begin()), std::make_move_iterator(due));
    m_held.erase(m_held.begin(), due);
    // Sends in order of due time, not of queueing: packets queued as due at 70 and 45 ms leave as
    // 45, 70 if both are due by now.
    std::stable_sort(released.begin(), released.end(),
                     [](const Held& x, const Held& y) { return x.due < y.due; });
    for (const Held& h : released)
        SendNow(h.channel, h.bytes);
}

// Sends what ENet has queued without waiting for the next Service; it reads no incoming events.
void NetLink::Flush() {
    if (m_host)
        enet_host_flush(m_host);
}

bool NetLink::Receive(NetPacket& packet) {
    if (m_received.empty())
        return false;
    packet = std::move(m_received.front());
    m_received.pop_front();
    return true;
}

void NetLink::Disconnect() {
    if (!m_peer)
        return;
    ReleaseHeld();
    // Queued packets go out before the disconnect. m_peer stays set until Service sees the
    // disconnect event.
    enet_peer_disconnect_later(m_peer, static_cast<enet_uint32>(Farewell::Closed));
}

void NetLink::Close(int waitMs) {
    if (!m_host || (!m_peer && !m_connecting))
        return;
    if (m_peer) {
        Disconnect();
        _ENetPeer* leaving = m_peer;
        Wait([&] { return m_peer != leaving; }, waitMs);
    }
    // The peer did not confirm in time: tell it once more without waiting for an answer. No event
    // follows, so the state is cleared by hand below.
    if (m_peer)
        enet_peer_disconnect_now(m_peer, static_cast<enet_uint32>(Farewell::Closed));
    // An unanswered attempt is dropped without notice to the other end.
    if (m_connecting)
        enet_peer_reset(m_connecting);
    m_peer = nullptr;
    m_connecting = nullptr;
    m_closed = true;
    enet_host_flush(m_host);
}

// Ends the link with no goodbye, so the other side learns of it only by its timeout. The peers
// belong to the host and are gone with it, hence the cleared pointers; later calls then find no
// host and do nothing.
void NetLink::Abandon() {
    if (m_host)
        enet_host_destroy(m_host);
    m_host = nullptr;
    m_peer = nullptr;
    m_connecting = nullptr;
    m_closed = true;
    m_held.clear();
}
