#include "DemoRecorder.h"

#include "Demo.h"
#include "Version.h"

bool DemoRecorder::Open(const std::string& fileName, const DemoChoices& choices, int waitSeconds) {
    if (!m_file.Open(fileName, "demo file", waitSeconds))
        return false;
    m_file.Write("%s\n# recorded by %s %s\n", Demo::HeaderOf(choices).c_str(), ProgramName, ProgramVersion);
    return true;
}

void DemoRecorder::Write(unsigned long frame, const InputEvent& event) {
    m_file.Write("%lu %s %d %d\n", frame, Demo::KindName(event.kind), event.a, event.b);
}
