#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "NetWire.h"

class NetLink;
struct MatchStart;
struct NetPacket;

/// Both sides of a match run the same ticks with both players' input for each: deterministic lockstep
/// over a connected link. Each side's input is a list of events per tick; what a side gives while tick T
/// is next to run is scheduled for tick T + delay, and is final once that tick's list has been sent. The
/// lists go out on the unreliable channel, every packet carrying all that the peer has not acknowledged,
/// so a lost or reordered packet only delays. The delay follows the measured round trip. Every few ticks
/// the sides compare a hash of their match state: a difference ends the match on both.
///
/// Ticks are counted as the game's are: tick T's inputs are the events delivered once T ticks are
/// complete, before the next one runs. The game runs tick T only when CanRun(T), with InputsFor(T).
class Lockstep {
public:
    enum class Side : std::uint8_t { Guest = 0, Host = 1 };
    enum class State { Running, Desync, Lost };
    using Event = NetWire::Event;
    using TickEvents = std::vector<Event>;
    /// A tick's inputs by side, the guest's first.
    using Inputs = std::array<TickEvents, 2>;

    struct Config {
        /// The length of a tick, which turns the round trip into ticks of delay.
        double tickMs = 1000.0 / 60.0;
        /// The delay's range.
        int minDelay = 1;
        int maxDelay = 20;
        /// The first delay when the start has no round trip.
        int startDelay = 3;
    };

    /// Over `link`, for the match `start` began. Both sides must use the same config: their first delay
    /// comes from the start's round trip through it, and each takes the other's first ticks to hold no
    /// input on that ground.
    Lockstep(NetLink& link, Side local, const MatchStart& start, const Config& config);

    /// Services the link, takes what arrived and sends what is due: every pass of the loop, waiting or not.
    void Poll();

    /// Adds an event of this side's to the next tick it schedules; false, dropping it, when that tick is
    /// full (NetWire::MaxEventsPerTick).
    bool AddLocal(const Event& event);
    /// Whether tick `tick` is the next to run and both sides' inputs for it are known, in a running match.
    bool CanRun(std::uint32_t tick) const;
    /// Both sides' inputs for `tick`, which CanRun; the tick then counts as run, and this side's waiting
    /// events are scheduled. The reference holds until the next call.
    const Inputs& InputsFor(std::uint32_t tick);

    /// This side's hash of the match state after `tick`; compared with the peer's when both are known.
    void SubmitHash(std::uint32_t tick, std::uint64_t hash);

    /// Whether both sides' hashes of `tick` have been compared (and agreed, in a running match).
    bool Compared(std::uint32_t tick) const { return m_compared.count(tick) != 0; }

    State GetState() const { return m_state; }
    /// The tick whose hashes differed, in State::Desync.
    std::uint32_t DesyncTick() const { return m_desyncTick; }
    /// Why the match ended, for the player; empty while it runs.
    std::string Message() const;

    /// The delay now, in ticks, and the smoothed round trip in milliseconds (0 before the first measure).
    /// The delay the side aims at is ceil((round trip + 2 x its swing) / 2 / tick length) + 1.
    int Delay() const { return m_delay; }
    double RoundTripMs() const { return m_roundTripMs; }
    /// The next tick to run.
    std::uint32_t NextTick() const { return m_nextRun; }

    /// How many ticks ahead of the next to run a peer's input is taken: more is hostile, or broken.
    static constexpr std::uint32_t MaxAheadTicks = 1024;
    /// How many ticks must pass after a change of the delay before it is lowered.
    static constexpr int LowerAfterTicks = 60;
    /// The most bytes of inputs one packet carries beyond its first tick: under a UDP datagram's usual room.
    static constexpr std::size_t PacketBudget = 1100;

private:
    using Clock = std::chrono::steady_clock;

    std::uint32_t Now() const;
    void Take(const NetPacket& packet);
    void TakeInputs(const NetWire::Inputs& inputs);
    void SendInputs();
    void Compare(std::uint32_t tick);
    void Desync(std::uint32_t tick, bool tellPeer);
    void Adapt();
    /// The delay the round trip asks for.
    int WantedDelay() const;

    NetLink& m_link;
    Side m_side;
    Config m_config;
    Clock::time_point m_start;
    State m_state = State::Running;
    std::uint32_t m_desyncTick = 0;

    std::uint32_t m_nextRun;
    int m_delay;
    int m_ticksSinceAdapt = 0;
    /// This side's events not yet scheduled.
    TickEvents m_pending;
    /// This side's final ticks, kept until both run and acknowledged.
    std::map<std::uint32_t, TickEvents> m_local;
    std::uint32_t m_nextLocal;
    /// The first tick of ours the peer has not acknowledged.
    std::uint32_t m_peerAck;
    /// The peer's ticks as they arrive, and the first not yet here.
    std::map<std::uint32_t, TickEvents> m_remote;
    std::uint32_t m_remoteNext;
    bool m_sendDue = true;
    std::uint32_t m_lastSend = 0;

    /// The round trip: the peer's latest clock reading and when it came, for the echo; the smoothed result.
    std::uint32_t m_peerSentAt = 0;
    Clock::time_point m_peerSentArrived;
    double m_roundTripMs = 0.0;
    double m_roundTripSwingMs = 0.0;

    std::map<std::uint32_t, std::uint64_t> m_localHashes;
    std::map<std::uint32_t, std::uint64_t> m_peerHashes;
    /// The ticks whose hashes were compared, the latest few.
    std::map<std::uint32_t, bool> m_compared;

    Inputs m_current;
};
