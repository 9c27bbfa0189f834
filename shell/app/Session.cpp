#include "Session.h"

#include <algorithm>
#include <unistd.h>

#include "Controls.h"
#include "FrameTimes.h"
#include "GameWindow.h"
#include "InputQueue.h"
#include "LineWriter.h"
#include "Main.h"
#include "Report.h"

namespace {
/// Frame times kept for a timedemo without a known length; more are dropped.
constexpr std::size_t DefaultTimedFrames = 1u << 20;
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
    if (!m_outputs.Open(m_options, settingsPath))
        return false;
    const int wait = m_options.outputWaitSeconds;
    if (!m_options.recordFile.empty())
        m_recorder.Open(m_outputs.Take(OutputFiles::Output::Record), m_options.recordFile,
                        ChoicesAs<DemoChoices>(m_start), wait);
    if (!m_options.traceFile.empty())
        m_trace.Open(m_outputs.Take(OutputFiles::Output::Trace), m_options.traceFile, wait);
    if (m_options.drive) {
        m_driveTrace.OpenStandardOutput(wait);
        m_drivenEvents.reserve(DriveInput::MaxEventsPerTick);
    }
    if (!m_options.soundFile.empty())
        m_sound.PrepareFile(m_outputs.Take(OutputFiles::Output::SoundTo), m_options.soundFile, wait);
    m_sound.SetVolume(m_start.volume);
    ComputeEnd();
    if (m_options.timedemo)
        m_frameMilliseconds.reserve(m_hasEnd ? std::min<std::size_t>(m_endTick, DefaultTimedFrames)
                                             : DefaultTimedFrames);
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

bool Session::Changed() {
    const bool changed = m_inputSinceAsked || !m_window.TheGame().Paused();
    m_inputSinceAsked = false;
    return changed;
}

void Session::TickEnd(unsigned long ticks) {
    m_ticks = ticks;
    const auto now = std::chrono::steady_clock::now();
    if (ticks == 0) {
        StartSound();
    } else {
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
        if (screenshot >= 0)
            m_window.CaptureNextSwap(screenshot, m_options.screenshotFile.c_str(),
                                     m_options.outputWaitSeconds);
        m_window.Loop().Quit(ExitCode::Ok);
        return;
    }
    const std::vector<DemoEvent>& events = m_demo.Events();
    while (m_nextEvent < events.size() && events[m_nextEvent].frame <= ticks)
        m_window.PostInput(events[m_nextEvent++].event);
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
    m_recorder.Write(m_ticks, event);
    // Every input enters the game here, once; the game says what is left to the shell.
    // The sound is the session's, and like every key it is recorded and replayed.
    Game& game = m_window.TheGame();
    const ShellRequest request = game.OnInput(event);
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
        if (game.QuitRequested())
            m_window.Loop().Quit(ExitCode::Ok);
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
