#include "DemoRecorder.h"

#include "Demo.h"
#include "Version.h"

void DemoRecorder::Open(int descriptor, const std::string& fileName, const DemoChoices& choices,
                        int waitSeconds) {
    m_file.Open(descriptor, fileName, "demo file", waitSeconds);
    m_file.Write("%s\n# recorded by %s %s\n", Demo::HeaderOf(choices).c_str(), ProgramName, ProgramVersion);
}

void DemoRecorder::Write(unsigned long frame, const InputEvent& event) {
    if (event.kind == InputEvent::Kind::Focus)
        m_file.Write("%lu %s %d\n", frame, Demo::KindName(event.kind), event.a);
    else if (event.kind == InputEvent::Kind::Menu && event.a == static_cast<int>(MenuCommand::Pick))
        m_file.Write("%lu %s %s %s\n", frame, Demo::KindName(event.kind), MenuCommandName(MenuCommand::Pick),
                     MenuItemName(static_cast<MenuItem>(event.b)));
    else if (event.kind == InputEvent::Kind::Menu)
        m_file.Write("%lu %s %s\n", frame, Demo::KindName(event.kind),
                     MenuCommandName(static_cast<MenuCommand>(event.a)));
    else
        m_file.Write("%lu %s %d %d\n", frame, Demo::KindName(event.kind), event.a, event.b);
}
