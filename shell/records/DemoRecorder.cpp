/*
 * Turns each input event into one demo line through Demo and LineWriter; Open must come first,
 * since until then the writer silently drops what it is given.
 */
#include "DemoRecorder.h"

#include "Demo.h"
#include "Version.h"

void DemoRecorder::Open(int descriptor, const std::string& fileName, const DemoChoices& choices,
                        int waitSeconds) {
    m_file.Open(descriptor, fileName, "demo file", waitSeconds);
    m_file.Write("%s\n# recorded by %s %s\n", Demo::HeaderOf(choices).c_str(), ProgramName, ProgramVersion);
}

void DemoRecorder::Write(unsigned long frame, const InputEvent& event, int side) {
    m_file.Write("%s\n", Demo::EventLine(frame, event, side).c_str());
}
