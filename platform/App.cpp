#include "App.h"

#include "Registry.h"
#include "Report.h"

App::App() {
    if (!Registry::SetApp(this)) {
        ReportError("only one application object may exist: the second one is ignored");
    }
}

void App::OnCreate() {}

void App::OnIdle() {}

void App::OnDestroy() {}

App::~App() {
    Registry::ClearApp(this);
}
