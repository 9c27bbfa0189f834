#include <csignal>
#include <cstdio>
#include <memory>

#include "DataLocation.h"
#include "ExitCode.h"
#include "FileAccess.h"
#include "GameApp.h"
#include "Main.h"
#include "Options.h"
#include "Version.h"
#include "Report.h"
#include "Session.h"
#include "Settings.h"

int main(int argc, char** argv) {
    MakeStandardDescriptorsSafe();
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%s: ", ProgramName);
    Reporter reporter(prefix);
    // A file-size limit then makes the write that crosses it fail with EFBIG, and a
    // pipe whose reader has gone with EPIPE, which the writer reports, instead of
    // killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // The command line first: --help, --version and a refused option touch no file.
    Options options;
    switch (options.Parse(argc, argv)) {
    case Options::Outcome::ExitOk:
        return ExitCode::Ok;
    case Options::Outcome::ExitError:
        return ExitCode::Refused;
    case Options::Outcome::Run:
        break;
    }
    // Building the game reads its data files, and a run of the player's reads the
    // remembered choices. What is wrong with them waits until the session has taken its
    // own files, so that a refused demo or output file prints only what it is about, and
    // is printed when the game really starts. The window's constructor makes no OpenGL call.
    const std::string settingsPath = options.UsesSettings() ? SettingsFile::Path() : std::string();
    reporter.Hold();
    const Settings remembered = settingsPath.empty() ? Settings() : SettingsFile::Load(settingsPath);
    Main main(ProgramName);
    const auto app = std::make_unique<GameApp>(main, FindDataFolder(options.dataFolder));
    reporter.StopHolding();
    int code = ExitCode::Ok;
    {
        Session session(options, options.StartingChoices(remembered), app->m_window, reporter);
        if (!session.Prepare(settingsPath))
            return ExitCode::Refused;
        reporter.PrintHeld();
        code = session.Run();
        // However the run ended (Escape, the window closed, --frames), what the player
        // chose in it is kept. A file that cannot be written is told, but the run's own
        // outputs are whole and its exit code stays.
        const Settings chosen = session.Choices();
        if (!settingsPath.empty() && (chosen != remembered || options.NamesAChoice()))
            SettingsFile::Save(settingsPath, chosen);
        // Leaving the scope closes the trace and the recording: a failed close is
        // lost output too.
    }
    return code == ExitCode::Ok && reporter.OutputFailed() ? ExitCode::OutputLost : code;
}
