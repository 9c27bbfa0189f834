#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "NetWire.h"

class NetLink;

/// How the start of a match between two machines ended, or that it has not yet.
struct MatchStart {
    enum class Outcome {
        /// Still connecting or greeting.
        Pending,
        /// Both sides agree; the match starts at `firstTick` with the host's `choices`.
        Connected,
        /// The sides differ; `message` names the version or the data files.
        Refused,
        /// No match: no answer, the host is taken, the other side left; `message` says which.
        Failed
    };
    Outcome outcome = Outcome::Pending;
    std::string message;
    std::string choices;
    std::uint32_t firstTick = 0;
    /// Connected: the round trip in milliseconds that the host measured from its start to the guest's ready,
    /// the same on both sides: the lockstep's first delay comes from it.
    std::uint32_t roundTripMs = 0;
};

/// The longest start round trip the sides take, in milliseconds: a longer one is a stall, not the network.
constexpr std::uint32_t MaxRoundTripMs = 10000;

/// The greeting over a link that Host or Join has begun: each side sends its hello (protocol, game
/// version, data files) as soon as the two are connected, and refuses a hello that differs from its own;
/// when they agree the host sends its choices and the first tick, the guest says it is ready, and the
/// host says go: the guest is connected when go arrives, the host half the start's round trip after it
/// sent go, so both begin at about the same moment. Poll it every pass, or Wait.
class Handshake {
public:
    /// The host's side: `choices` and `firstTick` are the match's. `timeoutMs` bounds the wait for an
    /// opponent, 0 for no bound; once one connects, its hello must come within GreetingMs.
    static Handshake ForHost(NetLink& link, const NetWire::Hello& local, const std::string& choices,
                             std::uint32_t firstTick, int timeoutMs);
    /// The guest's side: the host must answer and greet within `timeoutMs`. `where` names the host in the
    /// messages ("example.org:5000").
    static Handshake ForGuest(NetLink& link, const NetWire::Hello& local, const std::string& where,
                              int timeoutMs);

    /// Services the link and goes on with the greeting. After a refusal or a failure the link is on its
    /// way to close: keep polling, or destroy the link, which waits briefly for the goodbye to go.
    MatchStart Poll();
    /// Polls until the outcome is known; blocks.
    MatchStart Wait();

    /// How long a connected side has to greet before the other gives up on it.
    static constexpr int GreetingMs = 5000;

private:
    using Clock = std::chrono::steady_clock;

    Handshake(NetLink& link, const NetWire::Hello& local, bool host, int timeoutMs);
    MatchStart Ended(MatchStart::Outcome outcome, std::string message);
    void Read();
    void Take(const NetWire::Hello& theirs);

    NetLink& m_link;
    NetWire::Hello m_local;
    bool m_host;
    std::string m_where;
    NetWire::Start m_start;
    /// When the wait ends with no match, if it has an end.
    Clock::time_point m_deadline;
    bool m_hasDeadline;
    bool m_sentHello = false;
    bool m_helloAgreed = false;
    /// The guest has the start and has said it is ready.
    bool m_haveStart = false;
    /// The host: when it sent the start, whether it has sent go, and when it starts itself.
    Clock::time_point m_startSent;
    bool m_goSent = false;
    Clock::time_point m_goAt;
    MatchStart m_result;
};
