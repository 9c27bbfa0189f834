/*
 * Carries one side of a two-machine match from set-up to its end. Host or Join opens the link and
 * starts a handshake; Poll, called repeatedly, then moves the phase from greeting to playing and
 * on to an ending. The lockstep exists only once the handshake has connected, so the methods that
 * feed or query it depend on the phase. The host's choices cross the link as one line of text,
 * written and read by the last two functions.
 */
#include "NetworkPlay.h"

#include <cstdlib>
#include <sstream>

#include "DataHashes.h"

namespace {
/// How long the host's greeting may wait for the other machine: for as long as the
/// player leaves the window open.
constexpr int HostWaitsForever = 0;
/// How long a side that leaves waits for the other to hear it.
constexpr int LeaveWaitMs = 500;
} // namespace

bool NetworkPlay::Open(std::string& error) {
    // A test's poor network, made inside the link: this kernel's own tools may be missing.
    if (!ImpairmentFromEnvironment(m_impairment, error)) {
        // Puts the variable's name in front, so the player sees which setting was refused.
        error = std::string(ImpairmentVariable) + ": " + error;
        return false;
    }
    // The link is built on the library, so the library comes first; the order of the members in
    // the class destroys the link before it.
    m_library = std::make_unique<NetLibrary>();
    if (!m_library->Ready())
        return false;
    m_link = std::make_unique<NetLink>(*m_library, m_impairment);
    return true;
}

bool NetworkPlay::Host(std::uint16_t port, const std::string& data, const MatchChoices& choices,
                       std::string& error) {
    m_host = true;
    m_choices = choices;
    // Open can fail without giving a reason, when the library is not ready. The general text below
    // fills in only when no more exact one was set.
    if (!Open(error) || !m_link->Host(port, error)) {
        if (error.empty())
            error = "the network could not be set up";
        return false;
    }
    // The choices are sent as text, which the guest turns back with ReadChoices in Greet.
    m_handshake = std::make_unique<Handshake>(
        Handshake::ForHost(*m_link, LocalHello(data), WriteChoices(choices), 0, HostWaitsForever));
    m_message = "Waiting on port " + std::to_string(port) + " for the other player to join";
    return true;
}

bool NetworkPlay::Join(const std::string& host, std::uint16_t port, const std::string& data,
                       std::string& error) {
    m_host = false;
    if (!Open(error) || !m_link->Join(host, port, error)) {
        if (error.empty())
            error = "the network could not be set up";
        return false;
    }
    const std::string where = host + ":" + std::to_string(port);
    m_handshake =
        std::make_unique<Handshake>(Handshake::ForGuest(*m_link, LocalHello(data), where, JoinTimeoutMs));
    m_message = "Joining the match at " + where;
    return true;
}

void NetworkPlay::Poll(int waitMs) {
    switch (m_phase) {
    case Phase::Greeting:
        m_link->Service(waitMs);
        Greet();
        break;
    case Phase::Playing:
        m_lockstep->Poll();
        // Waits only while the match still runs, so one that has just ended is reported at once
        // and not after waitMs.
        if (m_lockstep->GetState() == Lockstep::State::Running && waitMs > 0)
            m_link->Service(waitMs);
        switch (m_lockstep->GetState()) {
        case Lockstep::State::Running:
            break;
        case Lockstep::State::Desync:
            m_phase = Phase::Desync;
            m_message = m_lockstep->Message();
            break;
        case Lockstep::State::Lost:
            m_phase = Phase::Lost;
            // Tells a player who left on purpose from a connection that broke; the lockstep state
            // is the same for both.
            m_message = m_link->HowClosed() == NetLink::Farewell::Closed
                            ? "the other player left the match"
                            : "the connection to the other player was lost";
            break;
        }
        break;
    case Phase::Refused:
    case Phase::Desync:
    case Phase::Lost:
        // These phases are final: nothing in this class leaves them. The link is still serviced,
        // but without waiting.
        m_link->Service(0);
        break;
    }
}

void NetworkPlay::Greet() {
    const MatchStart start = m_handshake->Poll();
    switch (start.outcome) {
    case MatchStart::Outcome::Pending:
        return;
    case MatchStart::Outcome::Connected:
        // Only the guest reads the choices, as the host already holds its own. Unreadable ones end
        // the match before a lockstep is made.
        if (!m_host && !ReadChoices(start.choices, m_choices)) {
            m_phase = Phase::Refused;
            m_message = "the host's choices could not be read: '" + start.choices + "'";
            m_link->Disconnect();
            return;
        }
        // Must be in place before the phase becomes Playing, because Send, CanRun and CheckMatch
        // use the lockstep on the strength of the phase alone.
        m_lockstep = std::make_unique<Lockstep>(
            *m_link, m_host ? Lockstep::Side::Host : Lockstep::Side::Guest, start, Lockstep::Config{});
        m_phase = Phase::Playing;
        m_message.clear();
        return;
    case MatchStart::Outcome::Refused:
    case MatchStart::Outcome::Failed:
        m_phase = Phase::Refused;
        m_message = start.message;
        return;
    }
}

void NetworkPlay::Send(const InputEvent& event) {
    // Input given before the match runs or after it ended is dropped.
    if (m_phase == Phase::Playing)
        m_lockstep->AddLocal({static_cast<std::uint8_t>(event.kind), event.a, event.b, event.c});
}

bool NetworkPlay::CanRun(unsigned long ticks) const {
    return m_phase == Phase::Playing && m_lockstep->CanRun(static_cast<std::uint32_t>(ticks));
}

const Lockstep::Inputs& NetworkPlay::Inputs(unsigned long ticks) {
    // Makes no check of its own: call it only after CanRun was true for the same tick, or there
    // may be no lockstep to ask.
    return m_lockstep->InputsFor(static_cast<std::uint32_t>(ticks));
}

void NetworkPlay::CheckMatch(unsigned long ticks, std::uint64_t hash) {
    // A test's side whose match has come apart.
    if (m_impairment.desyncTick != 0 && ticks == m_impairment.desyncTick)
        hash = ~hash;
    if (m_phase == Phase::Playing)
        m_lockstep->SubmitHash(static_cast<std::uint32_t>(ticks), hash);
}

void NetworkPlay::Leave() {
    // There is no link before Host or Join, or when opening failed early; then there is nobody to
    // tell.
    if (m_link)
        m_link->Close(LeaveWaitMs);
}

InputEvent NetworkPlay::FromWire(const NetWire::Event& event) {
    // Undoes the packing done in Send, field by field.
    InputEvent input;
    input.kind = static_cast<InputEvent::Kind>(event.kind);
    input.a = event.a;
    input.b = event.b;
    input.c = event.c;
    return input;
}

std::string NetworkPlay::WriteChoices(const MatchChoices& choices) {
    // For example "rules=match menu=on end=3600". ReadChoices splits at white space, so the name
    // of the rules must not contain any.
    return "rules=" + choices.rules + " menu=" + (choices.menu ? "on" : "off") +
           " end=" + std::to_string(choices.endTick);
}

bool NetworkPlay::ReadChoices(const std::string& text, MatchChoices& choices) {
    std::istringstream words(text);
    std::string word;
    // Counts the words understood. A menu value other than on or off is skipped like an unknown
    // key, so "menu=maybe" leaves the count at 2 and the text is refused. The choices may be
    // partly overwritten by then.
    int found = 0;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string key = word.substr(0, equals);
        const std::string value = word.substr(equals + 1);
        if (key == "rules") {
            choices.rules = value;
        } else if (key == "menu" && (value == "on" || value == "off")) {
            choices.menu = value == "on";
        } else if (key == "end") {
            char* end = nullptr;
            choices.endTick = std::strtoul(value.c_str(), &end, 10);
            // An empty value needs its own test, as strtoul stops at its end just as it does after
            // a whole number. "60x" stops at the x and is refused.
            if (value.empty() || *end != '\0')
                return false;
        } else {
            continue; // a later host's choice this side does not know
        }
        ++found;
    }
    return found == 3;
}
