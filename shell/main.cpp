#include "GameApp.h"
#include "Options.h"
#include "Session.h"

// The whole game is built here, before main runs: the window's constructor reads
// the geometry files but makes no OpenGL call.
static GameApp s_gameApp;

int main(int argc, char** argv) {
    Options options;
    switch (options.Parse(argc, argv)) {
    case Options::Outcome::ExitOk:
        return 0;
    case Options::Outcome::ExitError:
        return 2;
    case Options::Outcome::Run:
        break;
    }
    Session session(options, s_gameApp.m_window);
    if (!session.Prepare())
        return 2;
    return session.Run();
}
