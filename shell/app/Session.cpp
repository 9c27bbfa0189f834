#include "Session.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "Controls.h"
#include "FrameTimes.h"
#include "GameWindow.h"
#include "InputQueue.h"
#include "LineWriter.h"
#include "Main.h"
#include "Report.h"
#include "StateWalk.h"

namespace {
/// Frame times kept for a timedemo without a known length; more are dropped.
constexpr std::size_t DefaultTimedFrames = 1u << 20;
/// How long a pass that waits for the other machine waits for it at a time.
constexpr int NetworkWaitMs = 2;
/// How long a run at its end waits for the other machine to reach it too.
constexpr auto NetworkEndWait = std::chrono::seconds(5);
} // namespace

static_assert(DriveInput::MaxEventsPerTick == static_cast<std::size_t>(InputQueue::Capacity),
              "a driven tick's events all fit the window's queue, which drops the oldest of more");

Session::Session(const Options& options, const Settings& start, GameWindow& window, Reporter& reporter)
    : m_options(options), m_start(start), m_window(window), m_reporter(reporter),
      m_driveInput(STDIN_FILENO, "standard input") {}

bool Session::Prepare(const std::string& settingsPath) {
    Sound::QuietAudioLibraries();
    if (!m_options.playFile.empty()) {
        std::string error;
        if (!m_demo.Load(m_options.playFile, error) || !m_options.AgreesWithDemo(m_demo.Choices(), error)) {
            ReportError("%s", error.c_str());
            return false;
        }
        // A demo plays, and sounds, as it was recorded.
        m_start = ChoicesAs<Settings>(m_demo.Choices());
    }
    // Start leaves the level, the players and the rules as it finds them. A recording keeps what the
    // game starts with, a demo's own while it plays one.
    m_window.TheGame().SetTwoPlayers(m_start.twoPlayers);
    m_window.TheGame().SetComputerLevel(m_start.computerLevel);
    m_window.TheGame().SetRules(m_start.rules);
    m_window.TheGame().SetPauseOnFocusLoss(m_start.focusPause);
    m_window.TheGame().SetFullscreen(m_start.fullscreen);
    // A demo from before the start menu was played without it, and replays so.
    m_window.TheGame().SetMenuOffered(m_options.playFile.empty() ||
                                      m_demo.VersionRead() >= Demo::VersionOfMenu);
    // A recording of a match between two machines replays alone, from its player's end;
    // played into a new such match, it gives only its player's input.
    if (!m_options.NetworkMatch() && m_demo.Choices().networkSide >= 0) {
        m_replaySide = m_demo.Choices().networkSide;
        m_window.TheGame().SetTwoPlayers(true);
        m_window.TheGame().SetNetworkSide(m_replaySide);
    }
    // The host's end is the match's, told to the guest as the match begins.
    ComputeEnd();
    if (m_options.NetworkMatch() && !PrepareNetwork())
        return false;
    if (!m_outputs.Open(m_options, settingsPath))
        return false;
    const int wait = m_options.outputWaitSeconds;
    if (!m_options.recordFile.empty()) {
        DemoChoices recorded = ChoicesAs<DemoChoices>(m_start);
        recorded.networkSide = m_replaySide;
        // The guest learns the match's choices from the host: its recording starts then.
        if (m_options.NetworkMatch())
            m_recordDescriptor = m_outputs.Take(OutputFiles::Output::Record);
        else
            m_recorder.Open(m_outputs.Take(OutputFiles::Output::Record), m_options.recordFile, recorded,
                            wait);
    }
    if (!m_options.traceFile.empty())
        m_trace.Open(m_outputs.Take(OutputFiles::Output::Trace), m_options.traceFile, wait);
    if (m_options.drive) {
        m_driveTrace.OpenStandardOutput(wait);
        m_drivenEvents.reserve(DriveInput::MaxEventsPerTick);
    }
    if (!m_options.soundFile.empty())
        m_sound.PrepareFile(m_outputs.Take(OutputFiles::Output::SoundTo), m_options.soundFile, wait);
    m_sound.SetVolume(m_start.volume);
    if (m_options.timedemo)
        m_frameMilliseconds.reserve(m_hasEnd ? std::min<std::size_t>(m_endTick, DefaultTimedFrames)
                                             : DefaultTimedFrames);
    return true;
}

bool Session::PrepareNetwork() {
    Game& game = m_window.TheGame();
    // Two people play the match, and no computer; the host's choices are the match's.
    game.SetTwoPlayers(true);
    game.SetNetworkSide(m_options.Hosts() ? 1 : 0);
    std::string error;
    const std::string data = m_window.Data().Path("");
    bool begun = false;
    if (m_options.Hosts()) {
        NetworkPlay::MatchChoices choices;
        choices.rules = RuleSetName(m_start.rules);
        choices.menu = game.MenuOffered();
        choices.endTick = m_hasEnd ? m_endTick : 0;
        begun = m_network.Host(m_options.hostPort, data, choices, error);
    } else {
        begun = m_network.Join(m_options.joinHost, m_options.joinPort, data, error);
    }
    if (!begun) {
        ReportError("%s: %s", Options::Name(m_options.Hosts() ? Options::Id::Host : Options::Id::Join),
                    error.c_str());
        return false;
    }
    ShowNetworkLine(m_network.Message());
    return true;
}

void Session::ComputeEnd() {
    if (m_options.hasFrameLimit) {
        m_hasEnd = true;
        m_endTick = m_options.frameLimit;
    } else if (m_options.timedemo || (m_options.headless && !m_options.playFile.empty())) {
        // One tick after the last event, so the last events take effect before the end.
        m_hasEnd = true;
        m_endTick = m_demo.LastFrame() + 1;
    }
}

int Session::Run() {
    LoopHooks hooks;
    hooks.context = this;
    hooks.tick = &Session::OnTick;
    hooks.tickEnd = &Session::OnTickEnd;
    hooks.deliver = &Session::OnDeliver;
    hooks.changed = &Session::OnChanged;
    if (m_options.NetworkMatch() || m_replaySide >= 0)
        hooks.mayTick = &Session::OnMayTick;
    Main& main = m_window.Loop();
    main.SetHooks(hooks);
    main.SetLiveInput(m_options.playFile.empty());
    main.SetTickRate(m_options.TickRate());
    if (m_options.headless) {
        // The same loop with no window: the game starts here, where the window would
        // have started it once made.
        main.UseNullWindowSystem();
        m_window.TheGame().Start();
    }
    const int code = main.Execute();
    if (m_options.timedemo)
        WriteStandardOutputLine(TimedemoLine(), "timedemo line", m_options.outputWaitSeconds);
    return code;
}

void Session::OnTick(void* context) {
    static_cast<Session*>(context)->m_window.Tick();
}

void Session::OnTickEnd(void* context, unsigned long ticks) {
    static_cast<Session*>(context)->TickEnd(ticks);
}

void Session::OnDeliver(void* context, const InputEvent& event) {
    static_cast<Session*>(context)->Deliver(event);
}

bool Session::OnChanged(void* context) {
    return static_cast<Session*>(context)->Changed();
}

bool Session::OnMayTick(void* context) {
    Session& session = *static_cast<Session*>(context);
    session.m_held = !session.MayTick();
    return !session.m_held;
}

bool Session::MayTick() {
    if (m_replaySide >= 0) {
        const std::vector<DemoEvent>& events = m_demo.Events();
        for (; m_nextMatchEvent < events.size() && events[m_nextMatchEvent].frame <= m_ticks;
             ++m_nextMatchEvent) {
            const DemoEvent& recorded = events[m_nextMatchEvent];
            if (recorded.side >= 0)
                CarryOutMatchInput(recorded.side, recorded.event);
        }
        return true;
    }
    if (m_networkDone) {
        // The line about the lost player goes once play goes on without them.
        if (!m_networkLine.empty() && !m_window.TheGame().Paused())
            ShowNetworkLine("");
        return true;
    }
    m_network.Poll(0);
    if (!m_networkBegun && m_network.CurrentPhase() == NetworkPlay::Phase::Playing && !BeginNetworkMatch())
        return false;
    if (m_networkEnding) {
        // This run is at its end: it waits for the other to reach it too, so that
        // neither leaves the other short of input. The other leaves once both have.
        if (m_network.Compared(m_ticks) || m_network.CurrentPhase() != NetworkPlay::Phase::Playing ||
            std::chrono::steady_clock::now() > m_networkEndBy) {
            m_network.Leave();
            m_window.Loop().Quit(ExitCode::Ok);
        } else {
            m_network.Poll(NetworkWaitMs);
        }
        return false;
    }
    switch (m_network.CurrentPhase()) {
    case NetworkPlay::Phase::Greeting:
        ShowNetworkLine(m_network.Message());
        m_network.Poll(NetworkWaitMs);
        return false;
    case NetworkPlay::Phase::Playing:
        break;
    case NetworkPlay::Phase::Refused:
    case NetworkPlay::Phase::Desync:
    case NetworkPlay::Phase::Lost:
        return EndNetworkMatch();
    }
    if (!m_network.CanRun(m_ticks)) {
        m_network.Poll(NetworkWaitMs);
        if (!m_network.CanRun(m_ticks))
            return false;
    }
    const Lockstep::Inputs& inputs = m_network.Inputs(m_ticks);
    for (int side = 0; side < 2; ++side) {
        for (const NetWire::Event& event : inputs[static_cast<std::size_t>(side)])
            CarryOutMatchInput(side, NetworkPlay::FromWire(event));
    }
    return true;
}

bool Session::BeginNetworkMatch() {
    m_networkBegun = true;
    ShowNetworkLine("");
    if (!m_network.Hosts() && !TakeHostsChoices())
        return false;
    if (m_recordDescriptor >= 0) {
        DemoChoices recorded = ChoicesAs<DemoChoices>(m_start);
        recorded.twoPlayers = true;
        recorded.rules = m_window.TheGame().RulesPlayed();
        recorded.networkSide = m_network.Side();
        m_recorder.Open(m_recordDescriptor, m_options.recordFile, recorded, m_options.outputWaitSeconds);
        m_recordDescriptor = -1;
        for (const DemoEvent& early : m_earlyEvents)
            m_recorder.Write(early.frame, early.event);
        m_earlyEvents.clear();
    }
    return true;
}

bool Session::TakeHostsChoices() {
    // The guest plays by the host's rules, and ends where the host's run ends.
    const NetworkPlay::MatchChoices& choices = m_network.Choices();
    RuleSet rules = RuleSet::Match;
    if (!RuleSetFromName(choices.rules.c_str(), rules)) {
        LeaveNetworkMatch(std::string("the host's rules '") + Quoted(choices.rules).c_str() +
                          "' are unknown here");
        return false;
    }
    Game& game = m_window.TheGame();
    game.SetRules(rules);
    game.SetMenuOffered(choices.menu);
    // Both end after the same tick, the host's: the guest's own end would leave one of
    // them waiting for input that never comes.
    if (m_options.hasFrameLimit && m_options.frameLimit != choices.endTick) {
        const std::string hostsEnd = choices.endTick != 0 ? "after tick " + std::to_string(choices.endTick)
                                                          : std::string("when its player ends it");
        LeaveNetworkMatch("the host's match ends " + hostsEnd + ", and " +
                          Options::Name(Options::Id::Frames) + " " + std::to_string(m_options.frameLimit) +
                          " differs: leave it out to join");
        return false;
    }
    m_hasEnd = choices.endTick != 0;
    m_endTick = choices.endTick;
    return true;
}

void Session::CarryOutMatchInput(int side, const InputEvent& event) {
    // Only the kinds a player's input can be; anything else from the wire is dropped.
    if (event.kind != InputEvent::Kind::Key && event.kind != InputEvent::Kind::Button &&
        event.kind != InputEvent::Kind::Menu && event.kind != InputEvent::Kind::Pad)
        return;
    m_inputSinceAsked = true;
    m_recorder.Write(m_ticks, event, side);
    const ShellRequest request = m_window.TheGame().OnMatchInput(side, event);
    // What the shell does for an input (the sound, the window) is its own player's.
    const int ownSide = m_replaySide >= 0 ? m_replaySide : m_network.Side();
    if (side == ownSide)
        CarryOut(request);
}

void Session::ShowNetworkLine(const std::string& line) {
    if (line == m_networkLine)
        return;
    m_networkLine = line;
    m_inputSinceAsked = true;
    m_window.ShowNetworkLine(line.c_str());
}

bool Session::EndNetworkMatch() {
    if (m_networkDone)
        return true;
    m_networkDone = true;
    std::string message = m_network.Message();
    const bool lost = m_network.CurrentPhase() == NetworkPlay::Phase::Lost;
    if (m_network.CurrentPhase() == NetworkPlay::Phase::Desync)
        message += "; " + WriteDesyncTrace();
    if (lost && !m_options.headless) {
        // A player in a window goes on alone, against the computer, or ends it.
        m_window.TheGame().PlayOnAlone();
        ShowNetworkLine("The other player is gone (" + message +
                        "): Space plays on against the computer, Escape ends");
        return true;
    }
    LeaveNetworkMatch(message);
    return false;
}

void Session::LeaveNetworkMatch(const std::string& message) {
    m_networkDone = true;
    ReportError("%s", message.c_str());
    m_network.Leave();
    m_window.Loop().Quit(ExitCode::NetworkLost);
}

std::string Session::WriteDesyncTrace() {
    // The last ticks as each side played them, for finding where the two came apart.
    std::string path = m_options.traceFile;
    if (path.empty()) {
        const char* folder = std::getenv("TMPDIR");
        path =
            std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/rinkvane-desync-XXXXXX";
        std::vector<char> name(path.begin(), path.end());
        name.push_back('\0');
        const int descriptor = mkstemp(name.data());
        if (descriptor < 0)
            return std::string("this side's trace could not be kept: ") + std::strerror(errno);
        path.assign(name.data());
        for (const std::string& line : m_recentTrace) {
            const std::string text = line + "\n";
            if (write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                break;
        }
        close(descriptor);
    }
    return "this side's trace is in " + path;
}

bool Session::Changed() {
    // Held for the other machine, nothing moves but what input and its lines change.
    const bool changed = m_inputSinceAsked || (!m_window.TheGame().Paused() && !m_held);
    m_inputSinceAsked = false;
    return changed;
}

void Session::TickEnd(unsigned long ticks) {
    m_ticks = ticks;
    const auto now = std::chrono::steady_clock::now();
    if (ticks == 0) {
        StartSound();
    } else {
        if (m_options.NetworkMatch() && !m_networkDone) {
            if (m_options.traceFile.empty()) {
                if (m_recentTrace.size() >= RecentTraceLines)
                    m_recentTrace.pop_front();
                m_recentTrace.push_back(TraceWriter::Line(ticks, m_window.TheGame(), m_window.Fps()));
            }
            if (ticks % NetworkPlay::HashEveryTicks == 0 || (m_hasEnd && ticks >= m_endTick))
                m_network.CheckMatch(ticks, HashMatchState(m_window.TheGame()));
        }
        m_trace.Write(ticks, m_window.TheGame(), m_window.Fps());
        m_driveTrace.Write(ticks, m_window.TheGame(), m_window.Fps());
        m_sound.Tick(m_window.TheGame().Events());
        if (m_options.timedemo && m_frameMilliseconds.size() < m_frameMilliseconds.capacity())
            m_frameMilliseconds.push_back(
                std::chrono::duration<double, std::milli>(now - m_lastTickEnd).count());
    }
    m_lastTickEnd = now;

    if (m_hasEnd && ticks >= m_endTick) {
        // The pass still draws this last tick, and the screenshot is read from the back
        // buffer just before that frame's swap.
        const int screenshot =
            m_options.hasFrameLimit && ticks > 0 ? m_outputs.Take(OutputFiles::Output::Screenshot) : -1;
        if (screenshot >= 0) {
            m_window.CaptureNextSwap(screenshot, m_options.screenshotFile.c_str(),
                                     m_options.outputWaitSeconds);
            // Drawn even paused, where a paced pass that changed nothing would not be.
            m_inputSinceAsked = true;
        }
        if (m_options.NetworkMatch() && !m_networkDone) {
            m_networkEnding = true;
            m_networkEndBy = std::chrono::steady_clock::now() + NetworkEndWait;
            return;
        }
        m_window.Loop().Quit(ExitCode::Ok);
        return;
    }
    const std::vector<DemoEvent>& events = m_demo.Events();
    // An end's match input of a recording between two machines is taken before the tick
    // it was carried out for, as it was then (MayTick); a new match takes none of it.
    for (; m_nextEvent < events.size() && events[m_nextEvent].frame <= ticks; ++m_nextEvent) {
        if (events[m_nextEvent].side < 0)
            m_window.PostInput(events[m_nextEvent].event);
    }
    if (m_options.drive)
        ReadDrivenTick(ticks);
}

void Session::ReadDrivenTick(unsigned long ticks) {
    std::string error;
    switch (m_driveInput.ReadTick(ticks, m_drivenEvents, error)) {
    case DriveInput::Outcome::Go:
        for (const InputEvent& event : m_drivenEvents)
            m_window.PostInput(event);
        break;
    case DriveInput::Outcome::End:
        // The events of a tick that no `go` ran are dropped with it.
        m_window.Loop().Quit(ExitCode::Ok);
        break;
    case DriveInput::Outcome::Refused:
        ReportError("%s", error.c_str());
        m_window.Loop().Quit(ExitCode::Refused);
        break;
    }
}

InputEvent Session::AimedAtMenu(const InputEvent& event) const {
    // Only a live click is looked for on the menu: a demo's clicks were looked at as
    // it was recorded, and a headless run has no window to click in.
    const Game& game = m_window.TheGame();
    if (event.kind != InputEvent::Kind::Button || event.b == 0 || m_options.headless ||
        !m_window.Loop().LiveInput() || !game.MenuShown() || game.Paused())
        return event;
    const int item = m_window.MenuItemAt(game.LastMouseX(), game.LastMouseY());
    if (item < 0)
        return event;
    return InputEvent{InputEvent::Kind::Menu, static_cast<int>(MenuCommand::Pick), item};
}

void Session::Deliver(const InputEvent& received) {
    // A click on a menu item enters the game, and the demo, as the menu's own input:
    // it fires no flipper and starts no drag, and replays at any window size.
    const InputEvent event = AimedAtMenu(received);
    m_inputSinceAsked = true;
    if (m_recordDescriptor >= 0)
        m_earlyEvents.push_back({m_ticks, event, -1});
    else
        m_recorder.Write(m_ticks, event);
    // Every input enters the game here, once; the game says what is left to the shell.
    // The sound is the session's, and like every key it is recorded and replayed.
    Game& game = m_window.TheGame();
    if (m_replaySide >= 0) {
        // The match's part of each input was recorded as both machines carried it out.
        CarryOut(game.OnOwnInput(event));
        return;
    }
    if (m_options.NetworkMatch() && !m_networkDone) {
        // Between two machines the match's part goes to both, for a tick to come; the
        // player's own part is carried out here and now.
        const bool shared = game.HasMatchPart(event);
        CarryOut(game.OnOwnInput(event));
        if (shared)
            m_network.Send(event);
        return;
    }
    CarryOut(game.OnInput(event));
}

void Session::CarryOut(const ShellRequest& request) {
    Game& game = m_window.TheGame();
    switch (request.action) {
    case ShellAction::Sound:
        if (!m_options.SilencesDemo())
            m_sound.Toggle();
        m_window.ShowSound(m_sound.CurrentState(), m_sound.Volume());
        break;
    case ShellAction::Volume:
        if (request.target == VolumeRound)
            m_sound.SetVolume(m_sound.Volume() == Sound::MaxVolume ? 0 : m_sound.Volume() + 1);
        else
            m_sound.StepVolume(request.target);
        m_window.ShowSound(m_sound.CurrentState(), m_sound.Volume());
        break;
    case ShellAction::WindowMode:
        // Headless there is no window, and the game's flag is all there is.
        m_window.SetFullscreen(game.Fullscreen());
        break;
    case ShellAction::Quit:
        if (game.QuitRequested()) {
            if (m_options.NetworkMatch())
                m_network.Leave();
            m_window.Loop().Quit(ExitCode::Ok);
        }
        break;
    case ShellAction::Nothing:
        break;
    }
}

void Session::StartSound() {
    m_sound.LoadSounds(m_window.Data());
    // No audio device is no problem with the game's files: it is told, but it does
    // not join the list the help shows under the controls, which has its own line.
    m_reporter.EndStartup();
    // Headless has no clock to play sound in time with; a file it can fill.
    m_sound.Open(!m_options.headless, !m_start.soundOn || m_options.SilencesDemo());
    m_window.ShowSound(m_sound.CurrentState(), m_sound.Volume());
}

Settings Session::Choices() const {
    Settings choices = m_start;
    if (m_options.NetworkMatch()) {
        // A match between two machines is the host's and two players': only how this
        // player heard and saw it is theirs to keep.
        choices.fullscreen = m_window.TheGame().Fullscreen();
        if (m_sound.CurrentState() != Sound::State::NoDevice)
            choices.soundOn = m_sound.CurrentState() == Sound::State::On;
        choices.volume = m_sound.Volume();
        return choices;
    }
    choices.twoPlayers = m_window.TheGame().TwoPlayers();
    choices.computerLevel = m_window.TheGame().Level();
    choices.rules = m_window.TheGame().RulesPlayed();
    choices.fullscreen = m_window.TheGame().Fullscreen();
    // Without an output K changes nothing, and the sound stays as the run began it.
    if (m_sound.CurrentState() != Sound::State::NoDevice)
        choices.soundOn = m_sound.CurrentState() == Sound::State::On;
    choices.volume = m_sound.Volume();
    return choices;
}

std::string Session::TimedemoLine() const {
    // A copy, so the line can be asked for again; the run is over, its frames are drawn.
    std::vector<double> milliseconds(m_frameMilliseconds);
    return FrameTimeLine(SummariseFrameTimes(milliseconds));
}
