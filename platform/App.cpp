/*
 * Offers the loop an application object whose hooks do nothing unless overridden.
 */
#include "App.h"

#include "Main.h"
#include "Report.h"

App::App(Main& main) : m_main(main) {
    if (!m_main.Members().SetApp(this)) {
        ReportError("only one application object may exist: the second one is ignored");
    }
}

void App::OnCreate() {}

void App::OnIdle() {}

void App::OnDestroy() {}

App::~App() {
    // Runs even for an object that SetApp refused.
    m_main.Members().ClearApp(this);
}
