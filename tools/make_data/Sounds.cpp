// The sounds: a swish for a flipper's stroke, a bright knock for a strike, a dull thud
// off a wall, a short clack of two pucks, a two-voice horn for a goal (440 and 660 Hz,
// held for most of a second) and a rising fanfare for a win. Each is normalised to the
// same peak; the game sets how loud each plays.

#include "Sounds.h"

#include "Maths.h"
#include "Wav.h"

namespace sounds {

namespace {

constexpr std::uint32_t Rate = 24000;
/// Every sound's highest sample, of full scale.
constexpr double Peak = 0.9;

class Track {
public:
    explicit Track(double seconds) : m_samples(static_cast<std::size_t>(seconds * Rate + 0.5), 0.0) {}

    /// A sine partial of `frequency` Hz and `amplitude` from `start` seconds on, shaped
    /// by Envelope over `length` seconds.
    void Partial(double frequency, double amplitude, double start, double attack, double length,
                 double power) {
        ForEach(start, length, [&](std::size_t, double t) {
            return amplitude * Envelope(t, attack, length, power) * Sin(2.0 * Pi * frequency * t);
        });
    }

    /// White noise through a one-pole low-pass with coefficient `low` (about
    /// low * Rate / 2 pi Hz), less the same through `high` (0 for none): a band.
    void Noise(std::uint32_t seed, double low, double high, double amplitude, double start, double attack,
               double length, double power) {
        double lowState = 0.0;
        double highState = 0.0;
        ForEach(start, length, [&](std::size_t n, double t) {
            const double white = HashUnit(static_cast<std::int32_t>(n), 0, seed) * 2.0 - 1.0;
            lowState += low * (white - lowState);
            highState += high * (white - highState);
            return amplitude * Envelope(t, attack, length, power) * (lowState - highState);
        });
    }

    /// A sine held at full level from the end of the attack to `release`, then down in
    /// a line to 0 at `length`; the times count from `start`.
    void Held(double frequency, double amplitude, double start, double attack, double release,
              double length) {
        ForEach(start, length, [&](std::size_t, double t) {
            double level = 1.0;
            if (t < attack) {
                level = t / attack;
            } else if (t > release) {
                level = (length - t) / (length - release);
            }
            return amplitude * level * Sin(2.0 * Pi * frequency * t);
        });
    }

    std::vector<std::uint8_t> Wav() const {
        double highest = 0.0;
        for (double s : m_samples) {
            highest = std::fmax(highest, std::fabs(s));
        }
        const double scale = highest > 0.0 ? Peak / highest : 0.0;
        std::vector<std::int16_t> samples;
        samples.reserve(m_samples.size());
        for (double s : m_samples) {
            samples.push_back(
                static_cast<std::int16_t>(std::floor(Clamp(s * scale, -1.0, 1.0) * 32767.0 + 0.5)));
        }
        return Wav16(samples, Rate);
    }

private:
    /// A linear rise over `attack`, then (1 - u)^power down to 0 at `length`.
    static double Envelope(double t, double attack, double length, double power) {
        if (t < attack) {
            return t / attack;
        }
        const double u = 1.0 - (t - attack) / (length - attack);
        double level = 1.0;
        double p = power;
        for (; p >= 1.0; p -= 1.0) {
            level *= u;
        }
        // A half power left over.
        return p > 0.0 ? level * std::sqrt(u) : level;
    }

    /// Adds f(sample index from start, seconds from start) over [start, start + length).
    template <typename F> void ForEach(double start, double length, F f) {
        const std::size_t first = static_cast<std::size_t>(start * Rate + 0.5);
        const std::size_t count = static_cast<std::size_t>(length * Rate + 0.5);
        for (std::size_t n = 0; n < count && first + n < m_samples.size(); ++n) {
            m_samples[first + n] += f(n, static_cast<double>(n) / Rate);
        }
    }

    std::vector<double> m_samples;
};

std::vector<std::uint8_t> Stroke() {
    // Air: a band of noise from about 200 Hz to 1.1 kHz that swells and dies away.
    Track track(0.12);
    track.Noise(11, 0.3, 0.05, 1.0, 0.0, 0.03, 0.12, 2.0);
    return track.Wav();
}

std::vector<std::uint8_t> Strike() {
    // Hard plastic on rubber: high partials that ring briefly, and a click.
    Track track(0.14);
    track.Partial(1700.0, 1.0, 0.0, 0.001, 0.14, 3.0);
    track.Partial(3100.0, 0.5, 0.0, 0.001, 0.10, 3.0);
    track.Partial(4650.0, 0.25, 0.0, 0.001, 0.06, 3.0);
    track.Noise(12, 1.0, 0.2, 0.6, 0.0, 0.0005, 0.008, 2.0);
    return track.Wav();
}

std::vector<std::uint8_t> Wall() {
    // The board's side: low, damped wood, and a dull knock of noise.
    Track track(0.18);
    track.Partial(190.0, 1.0, 0.0, 0.002, 0.18, 2.5);
    track.Partial(310.0, 0.6, 0.0, 0.002, 0.12, 2.5);
    track.Partial(520.0, 0.3, 0.0, 0.002, 0.08, 2.5);
    track.Noise(13, 0.15, 0.0, 0.5, 0.0, 0.001, 0.03, 2.0);
    return track.Wav();
}

std::vector<std::uint8_t> Pucks() {
    // Two hard discs: a short, high clack.
    Track track(0.07);
    track.Partial(2300.0, 1.0, 0.0, 0.0005, 0.07, 4.0);
    track.Partial(3700.0, 0.7, 0.0, 0.0005, 0.05, 4.0);
    track.Partial(5200.0, 0.3, 0.0, 0.0005, 0.03, 4.0);
    track.Noise(14, 1.0, 0.3, 0.5, 0.0, 0.0003, 0.004, 2.0);
    return track.Wav();
}

std::vector<std::uint8_t> Goal() {
    // A horn of two voices a fifth apart, held: 440 and 660 Hz with their octaves.
    Track track(0.8);
    track.Held(440.0, 1.0, 0.0, 0.02, 0.65, 0.8);
    track.Held(880.0, 0.35, 0.0, 0.02, 0.65, 0.8);
    track.Held(660.0, 0.8, 0.0, 0.02, 0.65, 0.8);
    track.Held(1320.0, 0.25, 0.0, 0.02, 0.65, 0.8);
    return track.Wav();
}

std::vector<std::uint8_t> Win() {
    // C, E and G rising, then the chord with the octave held.
    const double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.50;
    Track track(1.3);
    const double notes[3] = {c5, e5, g5};
    for (int i = 0; i < 3; ++i) {
        track.Partial(notes[i], 1.0, 0.14 * i, 0.01, 0.2, 1.5);
        track.Partial(notes[i] * 2.0, 0.3, 0.14 * i, 0.01, 0.2, 1.5);
    }
    for (double f : {e5, g5, c6}) {
        track.Held(f, 0.7, 0.42, 0.02, 0.6, 0.88);
        track.Held(f * 2.0, 0.2, 0.42, 0.02, 0.6, 0.88);
    }
    return track.Wav();
}

} // namespace

std::vector<std::uint8_t> Wav(GameEvent::Kind kind) {
    switch (kind) {
    case GameEvent::Kind::Stroke:
        return Stroke();
    case GameEvent::Kind::Strike:
        return Strike();
    case GameEvent::Kind::Wall:
        return Wall();
    case GameEvent::Kind::Pucks:
        return Pucks();
    case GameEvent::Kind::Goal:
        return Goal();
    case GameEvent::Kind::Win:
        return Win();
    }
    return {};
}

} // namespace sounds
