#include "Handshake.h"

#include <algorithm>

#include "DataHashes.h"
#include "NetLink.h"

Handshake::Handshake(NetLink& link, const NetWire::Hello& local, bool host, int timeoutMs)
    : m_link(link), m_local(local), m_host(host),
      m_deadline(Clock::now() + std::chrono::milliseconds(timeoutMs)), m_hasDeadline(timeoutMs > 0) {
    m_local.protocol = NetWire::ProtocolVersion;
}

Handshake Handshake::ForHost(NetLink& link, const NetWire::Hello& local, const std::string& choices,
                             std::uint32_t firstTick, int timeoutMs) {
    Handshake h(link, local, true, timeoutMs);
    h.m_start.choices = choices;
    h.m_start.firstTick = firstTick;
    return h;
}

Handshake Handshake::ForGuest(NetLink& link, const NetWire::Hello& local, const std::string& where,
                              int timeoutMs) {
    Handshake h(link, local, false, timeoutMs);
    h.m_where = where;
    return h;
}

MatchStart Handshake::Ended(MatchStart::Outcome outcome, std::string message) {
    m_result.outcome = outcome;
    m_result.message = std::move(message);
    // The goodbye waits for our hello to be acknowledged, so the other side can name the difference too.
    if (outcome != MatchStart::Outcome::Connected)
        m_link.Disconnect();
    return m_result;
}

void Handshake::Take(const NetWire::Hello& theirs) {
    const std::string difference = HelloDifference(m_local, theirs);
    if (!difference.empty()) {
        Ended(MatchStart::Outcome::Refused, difference);
        return;
    }
    m_helloAgreed = true;
    if (m_host) {
        m_link.Send(NetChannel::Control, NetWire::Encode(m_start));
        m_link.Flush();
        m_startSent = Clock::now();
        m_result.choices = m_start.choices;
        m_result.firstTick = m_start.firstTick;
    }
}

void Handshake::Read() {
    NetPacket packet;
    // Stops at the outcome: what follows (the first inputs) is the match's to read.
    while (m_result.outcome == MatchStart::Outcome::Pending && m_link.Receive(packet)) {
        NetWire::Type type{};
        std::uint16_t protocol = 0;
        const std::uint8_t* data = packet.bytes.data();
        const std::size_t size = packet.bytes.size();
        if (packet.channel != NetChannel::Control || !NetWire::PeekType(data, size, type, protocol))
            continue;
        if (type == NetWire::Type::Hello && !m_helloAgreed) {
            NetWire::Hello theirs;
            if (NetWire::Decode(data, size, theirs))
                Take(theirs);
        } else if (type == NetWire::Type::Start && !m_host && m_helloAgreed && !m_haveStart) {
            NetWire::Start start;
            if (NetWire::Decode(data, size, start)) {
                m_result.choices = start.choices;
                m_result.firstTick = start.firstTick;
                m_haveStart = true;
                m_link.Send(NetChannel::Control, NetWire::EncodeReady());
                m_link.Flush();
            }
        } else if (type == NetWire::Type::Ready && m_host && m_helloAgreed && !m_goSent &&
                   NetWire::DecodeReady(data, size)) {
            // The start's round trip: the guest starts when Go arrives, half of it from now, and so does the
            // host, so that neither begins ahead of the other and waits on every tick for its input. Both
            // take this one measure for their first delay, so both know the other's first ticks hold no
            // input.
            const Clock::duration roundTrip = Clock::now() - m_startSent;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(roundTrip).count();
            m_result.roundTripMs = static_cast<std::uint32_t>(std::clamp<long long>(ms, 1, MaxRoundTripMs));
            m_link.Send(NetChannel::Control, NetWire::EncodeGo(m_result.roundTripMs));
            m_link.Flush();
            m_goSent = true;
            m_goAt = Clock::now() + roundTrip / 2;
        } else if (type == NetWire::Type::Go && !m_host && m_haveStart &&
                   NetWire::DecodeGo(data, size, m_result.roundTripMs)) {
            m_result.roundTripMs = std::clamp<std::uint32_t>(m_result.roundTripMs, 1, MaxRoundTripMs);
            m_result.outcome = MatchStart::Outcome::Connected;
        }
    }
    if (m_host && m_goSent && Clock::now() >= m_goAt)
        m_result.outcome = MatchStart::Outcome::Connected;
}

MatchStart Handshake::Poll() {
    // Serviced on after the outcome too: the start, or the goodbye, is still on its way.
    m_link.Service();
    if (m_result.outcome != MatchStart::Outcome::Pending)
        return m_result;
    if (m_link.Connected() && !m_sentHello) {
        m_link.Send(NetChannel::Control, NetWire::Encode(m_local));
        m_link.Flush();
        m_sentHello = true;
        // A side that connects has a while to greet, however long the host waited for it.
        const auto greeting = Clock::now() + std::chrono::milliseconds(GreetingMs);
        m_deadline = m_hasDeadline ? std::max(m_deadline, greeting) : greeting;
        m_hasDeadline = true;
    }
    Read();
    if (m_result.outcome != MatchStart::Outcome::Pending)
        return m_result;
    if (m_link.Closed()) {
        if (m_link.HowClosed() == NetLink::Farewell::Busy)
            return Ended(MatchStart::Outcome::Failed, "the host at " + m_where + " already has an opponent");
        return Ended(MatchStart::Outcome::Failed, m_sentHello ? "the other side left before the match began"
                                                              : "no answer from " + m_where);
    }
    if (m_hasDeadline && Clock::now() >= m_deadline && !m_goSent) {
        if (m_sentHello)
            return Ended(MatchStart::Outcome::Failed, "the other side did not greet in time");
        return Ended(MatchStart::Outcome::Failed,
                     m_host ? std::string("no opponent came") : "no answer from " + m_where);
    }
    return m_result;
}

MatchStart Handshake::Wait() {
    while (Poll().outcome == MatchStart::Outcome::Pending)
        m_link.Service(1);
    return m_result;
}
