// Fuzzes the settings reader from text in memory. A text it accepts must hold choices
// the game has, and written back, read the same, whatever lines it passed over; a text
// it refuses gives the defaults and passes over no line of its own.

#include "FuzzSupport.h"
#include "Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SettingsFile::Parsed parsed = SettingsFile::Parse(text);
    if (!parsed.error.empty()) {
        FUZZ_CHECK(parsed.settings == Settings());
        FUZZ_CHECK(parsed.ignoredLines.empty());
        return 0;
    }
    const Settings& settings = parsed.settings;
    FUZZ_CHECK(settings.volume >= 0 && settings.volume <= Sound::MaxVolume);
    FUZZ_CHECK(static_cast<int>(settings.computerLevel) < ComputerLevelCount);
    const SettingsFile::Parsed again = SettingsFile::Parse(SettingsFile::Format(settings));
    FUZZ_CHECK(again.error.empty() && again.ignoredLines.empty());
    FUZZ_CHECK(again.settings == settings);
    return 0;
}
