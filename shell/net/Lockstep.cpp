#include "Lockstep.h"

#include <algorithm>
#include <cmath>

#include "Handshake.h"
#include "NetLink.h"

namespace {
/// Hashes of ticks kept while the other side's are awaited; a peer that sends more is ignored past this.
constexpr std::size_t MaxPeerHashes = 256;
/// A round-trip sample larger than this is no measure of the network but of a stall.
constexpr std::uint32_t MaxRoundTripSampleMs = 10000;

/// The bytes a tick's events take in an inputs message.
std::size_t TickBytes(const Lockstep::TickEvents& events) {
    return 2 + events.size() * 13;
}
} // namespace

Lockstep::Lockstep(NetLink& link, Side local, const MatchStart& start, const Config& config)
    : m_link(link), m_side(local), m_config(config), m_start(Clock::now()), m_nextRun(start.firstTick),
      m_delay(std::clamp(config.startDelay, config.minDelay, config.maxDelay)), m_peerAck(start.firstTick),
      m_remoteNext(start.firstTick), m_roundTripMs(start.roundTripMs) {
    if (m_roundTripMs > 0.0)
        m_delay = WantedDelay();
    // The first ticks have no input of either side's: none could be given before the match began, and both
    // sides' first delay is the same, from the same round trip.
    for (int i = 0; i < m_delay; ++i) {
        m_local[start.firstTick + static_cast<std::uint32_t>(i)];
        m_remote[start.firstTick + static_cast<std::uint32_t>(i)];
    }
    m_nextLocal = start.firstTick + static_cast<std::uint32_t>(m_delay);
    m_remoteNext = m_nextLocal;
}

std::uint32_t Lockstep::Now() const {
    // From 1, so that 0 in a message means no reading.
    return 1 + static_cast<std::uint32_t>(
                   std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count());
}

bool Lockstep::AddLocal(const Event& event) {
    if (m_pending.size() >= NetWire::MaxEventsPerTick)
        return false;
    m_pending.push_back(event);
    return true;
}

bool Lockstep::CanRun(std::uint32_t tick) const {
    return m_state == State::Running && tick == m_nextRun && tick < m_remoteNext && m_local.count(tick) != 0;
}

int Lockstep::WantedDelay() const {
    // Half the round trip, with room for its usual swing, is how long our input takes to reach the peer;
    // a tick more covers the wait for the tick's own frame.
    const double oneWayMs = (m_roundTripMs + 2.0 * m_roundTripSwingMs) / 2.0;
    return std::clamp(static_cast<int>(std::ceil(oneWayMs / m_config.tickMs)) + 1, m_config.minDelay,
                      m_config.maxDelay);
}

void Lockstep::Adapt() {
    ++m_ticksSinceAdapt;
    if (m_roundTripMs <= 0.0)
        return;
    const int wanted = WantedDelay();
    // Up at once, a tick at a time, since a short delay makes both sides wait; down only once the round
    // trip has stayed short a while, so a swing does not make it flutter.
    if (wanted > m_delay || (wanted < m_delay && m_ticksSinceAdapt >= LowerAfterTicks)) {
        m_delay += wanted > m_delay ? 1 : -1;
        m_ticksSinceAdapt = 0;
    }
}

const Lockstep::Inputs& Lockstep::InputsFor(std::uint32_t tick) {
    if (!CanRun(tick)) {
        for (TickEvents& side : m_current)
            side.clear();
        return m_current;
    }
    const std::size_t local = static_cast<std::size_t>(m_side);
    // Ours stay kept until the peer acknowledges them: a resend carries them again.
    m_current[local] = m_local[tick];
    m_current[1 - local] = std::move(m_remote[tick]);
    m_remote.erase(tick);
    m_nextRun = tick + 1;
    m_local.erase(m_local.begin(), m_local.lower_bound(std::min(m_peerAck, m_nextRun)));

    Adapt();
    const std::uint32_t target = tick + static_cast<std::uint32_t>(m_delay);
    // A shorter delay would schedule onto a tick already final: the waiting events go a tick later instead.
    if (target >= m_nextLocal) {
        // A longer one leaves the ticks between with no input of ours.
        while (m_nextLocal < target)
            m_local[m_nextLocal++];
        m_local[target] = std::move(m_pending);
        m_pending.clear();
        m_nextLocal = target + 1;
        m_sendDue = true;
    }
    return m_current;
}

void Lockstep::SubmitHash(std::uint32_t tick, std::uint64_t hash) {
    if (m_state != State::Running)
        return;
    m_localHashes[tick] = hash;
    m_link.Send(NetChannel::Control, NetWire::EncodeHash({tick, hash}));
    Compare(tick);
}

void Lockstep::Compare(std::uint32_t tick) {
    const auto mine = m_localHashes.find(tick);
    const auto theirs = m_peerHashes.find(tick);
    if (mine == m_localHashes.end() || theirs == m_peerHashes.end())
        return;
    const bool same = mine->second == theirs->second;
    m_localHashes.erase(mine);
    m_peerHashes.erase(theirs);
    m_compared[tick] = same;
    if (m_compared.size() > 4)
        m_compared.erase(m_compared.begin());
    if (!same)
        Desync(tick, true);
}

void Lockstep::Desync(std::uint32_t tick, bool tellPeer) {
    if (m_state != State::Running)
        return;
    m_state = State::Desync;
    m_desyncTick = tick;
    if (tellPeer) {
        m_link.Send(NetChannel::Control, NetWire::EncodeDesync(tick));
        m_link.Flush();
    }
}

std::string Lockstep::Message() const {
    switch (m_state) {
    case State::Running:
        break;
    case State::Desync:
        return "the match went out of step with the other side at tick " + std::to_string(m_desyncTick);
    case State::Lost:
        return "the connection to the other side was lost";
    }
    return {};
}

void Lockstep::TakeInputs(const NetWire::Inputs& inputs) {
    // What the peer has of ours: never beyond what we sent.
    m_peerAck = std::max(m_peerAck, std::min(inputs.ack, m_nextLocal));
    for (std::size_t i = 0; i < inputs.ticks.size(); ++i) {
        const std::uint32_t tick = inputs.firstTick + static_cast<std::uint32_t>(i);
        if (tick < inputs.firstTick || tick >= m_nextRun + MaxAheadTicks)
            break;
        if (tick < m_remoteNext || m_remote.count(tick))
            continue;
        m_remote[tick] = inputs.ticks[i];
        m_sendDue = true;
    }
    while (m_remote.count(m_remoteNext))
        ++m_remoteNext;
    // The round trip, from packets newer than any before: a late one would count its lateness twice.
    if (inputs.sentAt > m_peerSentAt) {
        m_peerSentAt = inputs.sentAt;
        m_peerSentArrived = Clock::now();
        const std::uint32_t now = Now();
        if (inputs.echo != 0 && inputs.echo <= now && now - inputs.echo >= inputs.held) {
            const std::uint32_t sample = now - inputs.echo - inputs.held;
            if (sample <= MaxRoundTripSampleMs) {
                if (m_roundTripMs <= 0.0) {
                    m_roundTripMs = std::max(1.0, double(sample));
                } else {
                    // Smoothed as TCP smooths its round trip and the round trip's swing.
                    m_roundTripSwingMs += (std::abs(sample - m_roundTripMs) - m_roundTripSwingMs) / 4.0;
                    m_roundTripMs += (sample - m_roundTripMs) / 8.0;
                }
            }
        }
    }
}

void Lockstep::Take(const NetPacket& packet) {
    NetWire::Type type{};
    std::uint16_t protocol = 0;
    const std::uint8_t* data = packet.bytes.data();
    const std::size_t size = packet.bytes.size();
    if (!NetWire::PeekType(data, size, type, protocol) || protocol != NetWire::ProtocolVersion)
        return;
    if (type == NetWire::Type::Inputs && packet.channel == NetChannel::Inputs) {
        NetWire::Inputs inputs;
        if (NetWire::Decode(data, size, inputs))
            TakeInputs(inputs);
    } else if (type == NetWire::Type::Hash && packet.channel == NetChannel::Control) {
        NetWire::TickHash hash;
        if (NetWire::DecodeHash(data, size, hash) && m_peerHashes.size() < MaxPeerHashes) {
            m_peerHashes[hash.tick] = hash.hash;
            Compare(hash.tick);
        }
    } else if (type == NetWire::Type::Desync && packet.channel == NetChannel::Control) {
        std::uint32_t tick = 0;
        if (NetWire::DecodeDesync(data, size, tick))
            Desync(tick, false);
    }
}

void Lockstep::SendInputs() {
    NetWire::Inputs inputs;
    inputs.ack = m_remoteNext;
    inputs.sentAt = Now();
    if (m_peerSentAt != 0) {
        inputs.echo = m_peerSentAt;
        inputs.held = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_peerSentArrived).count());
    }
    inputs.firstTick = m_peerAck;
    std::size_t bytes = 0;
    for (auto it = m_local.lower_bound(m_peerAck); it != m_local.end() && it->first < m_nextLocal; ++it) {
        bytes += TickBytes(it->second);
        if (!inputs.ticks.empty() &&
            (bytes > PacketBudget || inputs.ticks.size() >= NetWire::MaxTicksPerMessage))
            break;
        inputs.ticks.push_back(it->second);
    }
    m_link.Send(NetChannel::Inputs, NetWire::Encode(inputs));
    m_lastSend = inputs.sentAt;
    m_sendDue = false;
}

void Lockstep::Poll() {
    m_link.Service();
    NetPacket packet;
    while (m_link.Receive(packet))
        Take(packet);
    if (m_state == State::Running && m_link.Closed())
        m_state = State::Lost;
    if (m_state != State::Running)
        return;
    // Sent again every tick's length while anything is unacknowledged, and as often to keep the round trip
    // measured.
    if (m_sendDue || Now() - m_lastSend >= static_cast<std::uint32_t>(m_config.tickMs))
        SendInputs();
    m_link.Flush();
}
