// Fuzzes the reader of a driven run's input: the input as a driver sends it, read a
// tick at a time from a descriptor until it ends or a line is refused. Input that ends
// cleanly must have run one tick for each of its `go` lines.

#include "DriveInput.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

/// The input's `go` lines, counted apart from the reader.
unsigned long GoLines(const std::string& text) {
    unsigned long count = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        count += line == DriveInput::GoLine ? 1 : 0;
        start = end + 1;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A file in memory reads as a pipe does once its writer has closed it.
    const int descriptor = memfd_create("fuzz-drive", MFD_CLOEXEC);
    FUZZ_CHECK(descriptor >= 0);
    FUZZ_CHECK(write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
    FUZZ_CHECK(lseek(descriptor, 0, SEEK_SET) == 0);
    DriveInput input(descriptor, "fuzz");
    std::vector<InputEvent> events;
    std::string error;
    unsigned long ticks = 0;
    DriveInput::Outcome outcome;
    while ((outcome = input.ReadTick(ticks, events, error)) == DriveInput::Outcome::Go) {
        FUZZ_CHECK(events.size() <= DriveInput::MaxEventsPerTick);
        ++ticks;
    }
    close(descriptor);
    FUZZ_CHECK(ticks <= GoLines(text));
    if (outcome == DriveInput::Outcome::Refused) {
        FUZZ_CHECK(error.rfind("fuzz:", 0) == 0);
    } else {
        FUZZ_CHECK(text.empty() || text.back() == '\n');
        FUZZ_CHECK(ticks == GoLines(text));
    }
    return 0;
}
