#pragma once

#include <cstdint>
#include <string>

/// A testing aid: what the transport does to the packets it sends, to stand for a poor network on the
/// loopback. Unreliable packets are each dropped at `drop`, else held `delayMs` plus up to `jitterMs`
/// more, so they also arrive out of order; reliable ones are held `delayMs` as a whole, in order. The
/// draws come from `seed` alone, so a run's drops and holds repeat for a seed.
struct Impairment {
    double drop = 0.0;
    int delayMs = 0;
    int jitterMs = 0;
    std::uint32_t seed = 1;
    /// The tick at whose hash check this side tells a hash that is not its own, as a
    /// side whose match had come apart would; 0 for none.
    std::uint32_t desyncTick = 0;

    bool Active() const { return drop > 0.0 || delayMs > 0 || jitterMs > 0; }
};

/// The environment variable a run of the game reads its impairment from.
constexpr const char* ImpairmentVariable = "RINKVANE_NET_IMPAIR";

/// Reads "drop=0.2,delay=40,jitter=30,seed=7,desync=120" (any of the five, in any order) into `impairment`;
/// false with `error` naming the part that is wrong.
bool ParseImpairment(const std::string& text, Impairment& impairment, std::string& error);

/// The impairment RINKVANE_NET_IMPAIR asks for, none when it is unset or empty; false with `error` when it
/// cannot be read.
bool ImpairmentFromEnvironment(Impairment& impairment, std::string& error);

/// The impairment's draws: a small generator of our own, so a seed gives the same draws everywhere.
class ImpairmentDraws {
public:
    explicit ImpairmentDraws(std::uint32_t seed) : m_state(seed) {}
    /// Uniform in [0, 1).
    double Unit();
    /// Uniform in [0, span].
    int UpTo(int span);

private:
    std::uint64_t m_state;
};
