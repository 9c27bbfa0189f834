/*
 * Turns a comma-separated setting, passed in or read from the environment, into an Impairment, and
 * draws the pseudo-random numbers that decide its drops and holds. Parsing fills a local copy and
 * hands it over only when every part has been accepted. The draws are a pure function of the seed
 * and the number of draws taken before.
 */
#include "Impairment.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {
/// No impairment holds a packet longer than this: a typo should not stall a test for minutes.
constexpr long MaxHoldMs = 10000;

bool ReadWhole(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // ERANGE catches values out of range, and the end check refuses trailing text such as "0.2x".
    return errno == 0 && *end == '\0';
}

bool ReadWhole(const std::string& text, long max, long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value <= max;
}
} // namespace

bool ParseImpairment(const std::string& text, Impairment& impairment, std::string& error) {
    Impairment read;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const std::size_t eq = part.find('=');
        const std::string key = part.substr(0, eq);
        // A part with no '=' gets an empty value, which both readers refuse. A key given twice
        // keeps its last value.
        const std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
        long whole = 0;
        bool ok = false;
        if (key == "drop")
            ok = ReadWhole(value, read.drop) && read.drop >= 0.0 && read.drop <= 1.0;
        else if (key == "delay" && (ok = ReadWhole(value, MaxHoldMs, whole)))
            read.delayMs = static_cast<int>(whole);
        else if (key == "jitter" && (ok = ReadWhole(value, MaxHoldMs, whole)))
            read.jitterMs = static_cast<int>(whole);
        else if (key == "seed" && (ok = ReadWhole(value, 0xffffffffL, whole)))
            read.seed = static_cast<std::uint32_t>(whole);
        else if (key == "desync" && (ok = ReadWhole(value, 0xffffffffL, whole)))
            read.desyncTick = static_cast<std::uint32_t>(whole);
        if (!ok) {
            error = "'" + part + "' is not one of drop=0..1, delay=ms, jitter=ms (up to " +
                    std::to_string(MaxHoldMs) + "), seed=number, desync=tick";
            return false;
        }
    }
    // On failure the caller's value is left as it was. Empty text has no parts and yields the
    // defaults.
    impairment = read;
    return true;
}

bool ImpairmentFromEnvironment(Impairment& impairment, std::string& error) {
    impairment = Impairment{};
    const char* text = std::getenv(ImpairmentVariable);
    if (!text || !*text)
        return true;
    if (ParseImpairment(text, impairment, error))
        return true;
    error = std::string(ImpairmentVariable) + ": " + error;
    return false;
}

double ImpairmentDraws::Unit() {
    // splitmix64: every seed, 0 included, starts a full-length sequence.
    m_state += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 53 bits scaled by 2^-53: a double holds each exactly, and the largest, 1 - 2^-53,
    // stays below 1.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

int ImpairmentDraws::UpTo(int span) {
    if (span <= 0)
        return 0;
    // With span 30, Unit() * 31 lies in [0, 31) and truncates to 0..30.
    const int drawn = static_cast<int>(Unit() * (span + 1));
    return drawn > span ? span : drawn;
}
