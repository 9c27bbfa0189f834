// Fuzzes the demo reader from text in memory. What it accepts must be a demo the
// recorder could have written: written back line by line as the recorder writes it, with its
// choices, it reads the same.

#include "Demo.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool Same(const DemoEvent& a, const DemoEvent& b) {
    return a.frame == b.frame && a.event.kind == b.event.kind && a.event.a == b.event.a &&
           a.event.b == b.event.b && a.event.c == b.event.c;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Demo demo;
    std::string error;
    if (!demo.Parse(text, "fuzz.demo", error)) {
        FUZZ_CHECK(demo.Events().empty());
        FUZZ_CHECK(error.rfind("fuzz.demo:", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(error.empty());
    const auto& events = demo.Events();
    std::string written = Demo::HeaderOf(demo.Choices()) + "\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const DemoEvent& e = events[i];
        FUZZ_CHECK(i == 0 || events[i - 1].frame <= e.frame);
        if (e.event.kind == InputEvent::Kind::Pad)
            FUZZ_CHECK(e.event.a >= 0 && e.event.a < PadSlots && e.event.b >= 0 &&
                       e.event.b < PadButtonCount && (e.event.c == 0 || e.event.c == 1));
        else
            FUZZ_CHECK(e.event.kind == InputEvent::Kind::Move || e.event.kind == InputEvent::Kind::Menu ||
                       e.event.b == 0 || e.event.b == 1);
        written += Demo::EventLine(e.frame, e.event) + "\n";
    }
    FUZZ_CHECK(demo.LastFrame() == (events.empty() ? 0 : events.back().frame));

    Demo again;
    FUZZ_CHECK(again.Parse(written, "written.demo", error));
    FUZZ_CHECK(again.Choices() == demo.Choices());
    FUZZ_CHECK(again.Events().size() == events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        FUZZ_CHECK(Same(again.Events()[i], events[i]));
    }
    return 0;
}
