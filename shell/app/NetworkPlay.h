#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Handshake.h"
#include "InputEvent.h"
#include "Lockstep.h"
#include "NetLink.h"

/// One machine's side of a match between two: the link to the other machine, the
/// greeting that checks both run the same game on the same data, then the lockstep
/// that gives both players' input for each tick. The session asks it before every
/// tick whether the tick may run, and hands it the match's part of its player's input.
class NetworkPlay {
public:
    enum class Phase {
        /// Waiting for the other machine, or greeting it.
        Greeting,
        /// The match runs in lockstep.
        Playing,
        /// The other machine refused the match, or could not be reached.
        Refused,
        /// The two machines' matches came apart at DesyncTick.
        Desync,
        /// The other machine left or was lost.
        Lost,
    };

    /// What the host decides for both: the rules, whether the start menu shows, and
    /// the tick after which both runs end (0 for none).
    struct MatchChoices {
        std::string rules;
        bool menu = true;
        unsigned long endTick = 0;
    };

    /// The host waits on `port`; `data` is the folder whose files both must have alike.
    bool Host(std::uint16_t port, const std::string& data, const MatchChoices& choices, std::string& error);
    /// The guest joins `host` at `port`.
    bool Join(const std::string& host, std::uint16_t port, const std::string& data, std::string& error);

    /// Services the link and moves the greeting or the lockstep on; every pass, waiting
    /// up to `waitMs` for the other machine when there is nothing to do.
    void Poll(int waitMs);

    Phase CurrentPhase() const { return m_phase; }
    /// The end this machine plays: 0 the left (the guest), 1 the right (the host).
    int Side() const { return m_host ? 1 : 0; }
    bool Hosts() const { return m_host; }
    /// The host's choices, once playing (the guest's from the greeting).
    const MatchChoices& Choices() const { return m_choices; }
    /// Why the match ended or never began, for the player; a line saying what it waits
    /// for while greeting.
    const std::string& Message() const { return m_message; }
    std::uint32_t DesyncTick() const { return m_lockstep ? m_lockstep->DesyncTick() : 0; }

    /// The match's part of this machine's player's input, for a tick to come.
    void Send(const InputEvent& event);
    /// Whether both players' input for the tick after `ticks` complete ticks is here.
    bool CanRun(unsigned long ticks) const;
    /// Both players' input for it, the left end's first; call once, when CanRun.
    const Lockstep::Inputs& Inputs(unsigned long ticks);
    /// This machine's hash of the match after `ticks`, every HashEveryTicks.
    void CheckMatch(unsigned long ticks, std::uint64_t hash);
    /// Whether both machines' hashes of the match after `ticks` have been compared.
    bool Compared(unsigned long ticks) const {
        return m_lockstep && m_lockstep->Compared(static_cast<std::uint32_t>(ticks));
    }
    /// The delay in ticks and the round trip in milliseconds, as measured now.
    int Delay() const { return m_lockstep ? m_lockstep->Delay() : 0; }

    /// Lets the other machine know this one is leaving, waiting briefly for it to hear.
    void Leave();

    static constexpr unsigned long HashEveryTicks = 60;
    /// How long a guest tries to reach the host before giving up.
    static constexpr int JoinTimeoutMs = 10000;

    static InputEvent FromWire(const NetWire::Event& event);

private:
    /// Sets up the network and the link; false with `error` when it cannot be.
    bool Open(std::string& error);
    void Greet();
    static std::string WriteChoices(const MatchChoices& choices);
    static bool ReadChoices(const std::string& text, MatchChoices& choices);

    /// A test's poor network, and a side that tells a wrong hash.
    Impairment m_impairment;
    std::unique_ptr<NetLibrary> m_library;
    std::unique_ptr<NetLink> m_link;
    std::unique_ptr<Handshake> m_handshake;
    std::unique_ptr<Lockstep> m_lockstep;
    bool m_host = false;
    Phase m_phase = Phase::Greeting;
    MatchChoices m_choices;
    std::string m_message;
};
