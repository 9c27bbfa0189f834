#include <csignal>
#include <cstdio>

#include "FileAccess.h"
#include "GameApp.h"
#include "Main.h"
#include "Options.h"
#include "ProgramName.h"
#include "Report.h"
#include "Session.h"

namespace {
/// The game reads its data files while it is built, before main: what is wrong with
/// them waits until the command line has been read, so that --help or a refused
/// option prints only what it is about, and is printed when the game really starts.
struct HoldStartupReports {
    HoldStartupReports() {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%s: ", ProgramName);
        SetReportPrefix(prefix);
        Main::SetProgramName(ProgramName);
        HoldReports();
    }
};
} // namespace

// Defined before the game in this file, so it is constructed first.
static HoldStartupReports s_holdStartupReports;

// The whole game is built here, before main runs: the window's constructor reads
// the geometry files but makes no OpenGL call.
static GameApp s_gameApp;

int main(int argc, char** argv) {
    MakeStandardDescriptorsSafe();
    StopHoldingReports();
    // A file-size limit then makes the write that crosses it fail with EFBIG, and a
    // pipe whose reader has gone with EPIPE, which the writer reports, instead of
    // killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    switch (options.Parse(argc, argv)) {
    case Options::Outcome::ExitOk:
        return ExitCode::Ok;
    case Options::Outcome::ExitError:
        return ExitCode::Refused;
    case Options::Outcome::Run:
        break;
    }
    int code = ExitCode::Ok;
    {
        Session session(options, s_gameApp.m_window);
        if (!session.Prepare())
            return ExitCode::Refused;
        PrintHeldReports();
        code = session.Run();
        // Leaving the scope closes the trace and the recording: a failed close is
        // lost output too.
    }
    return code == ExitCode::Ok && OutputFailed() ? ExitCode::OutputLost : code;
}
