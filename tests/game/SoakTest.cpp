// A long run of the real frame code under seeded random input. After every frame
// the game must hold together: every number finite, every puck in play parked or
// inside the room, no step longer than a radius, every flipper within its stroke
// and its strength within the keys' range, and the heap no larger at the end than
// after the warm-up.
//
// RINKVANE_SOAK_FRAMES (default 100000) and RINKVANE_SOAK_SEED (default 1) choose
// the run; tools/soak.sh runs a million frames. A failure names the seed and the
// frame, so the run that found it can be repeated exactly.

#include <chrono>
#include <cstddef>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <random>

#if defined(RINKVANE_SANITIZED)
// From the AddressSanitizer runtime; its header is not installed with every compiler.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "GameFixture.h"
#include "RoomBox.h"

namespace {

/// Bytes of heap in use: the sanitizer's own count under AddressSanitizer, whose
/// allocator glibc's statistics do not see.
std::size_t HeapInUse() {
#if defined(RINKVANE_SANITIZED)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

// Bounds the rules give, with room for float rounding.
//
// A stroke turns back in the frame in which its accumulator first passes 75 and
// takes that frame's rise back at once, so the angle a frame leaves is at most 75
// (flippers 2 and 4 hold it negated after the frame's placement).
constexpr float StrokeLimit = 75.0f + 0.01f;
// Strength keys test the limit before they step by 0.001, and the float steps do not
// land exactly on 0.01 and 0.1: a value a hair inside a limit still takes one more
// step. So the strength stays within one step beyond each limit.
constexpr float StrengthLow = 0.01f - 0.001f;
constexpr float StrengthHigh = 0.1f + 0.001f;
// Force = FlipperMass * strength / 0.1 / 0.1 = 300 * strength.
constexpr float ForceLow = 300.0f * StrengthLow - 0.01f;
constexpr float ForceHigh = 300.0f * StrengthHigh + 0.01f;

/// Checks the whole game state after a frame. Allocates nothing unless something is
/// wrong, so the heap figures are the game's own.
class StateCheck {
public:
    explicit StateCheck(const RoomBox& room) : m_room(room) {}

    /// false with Problem() set at the first broken rule.
    bool Check(Game& w) {
        m_puck = -1;
        const Flipper* flippers[4] = {&w.Flippers()[0], &w.Flippers()[1], &w.Flippers()[2], &w.Flippers()[3]};
        for (int k = 0; k < 4; ++k) {
            const Flipper& f = *flippers[k];
            if (!Finite(f.Angle(), "flipper %d angle", k + 1) ||
                !Finite(f.Strength(), "flipper %d strength", k + 1) ||
                !Finite(w.FlipperForces()[k], "flipper %d force", k + 1) ||
                !Finite(w.StrokeAngles()[k], "flipper %d stroke accumulator", k + 1))
                return false;
            if (std::fabs(f.Angle()) > StrokeLimit)
                return Fail("flipper %d angle %.9g beyond the stroke", k + 1, f.Angle());
            if (w.StrokeAngles()[k] > StrokeLimit)
                return Fail("flipper %d stroke accumulator %.9g beyond the stroke", k + 1,
                            w.StrokeAngles()[k]);
            if (f.Strength() < StrengthLow || f.Strength() > StrengthHigh)
                return Fail("flipper %d strength %.9g outside the keys' range", k + 1, f.Strength());
            if (w.FlipperForces()[k] < ForceLow || w.FlipperForces()[k] > ForceHigh)
                return Fail("flipper %d force %.9g outside its range", k + 1, w.FlipperForces()[k]);
        }
        if (!Finite(w.ViewZ(), "viewZ") || !Finite(w.ViewY(), "viewY") || !Finite(w.Yaw(), "yaw") ||
            !Finite(w.Pitch(), "pitch") || !Finite(w.IntroY(), "introY") || !Finite(w.IntroZ(), "introZ") ||
            !Finite(w.ParkingSlot(), "parking slot"))
            return false;
        for (int i = 0; i < 4; ++i) {
            m_puck = i;
            const ::Puck& p = w.Pucks()[i];
            if (!Finite(p.m_x, "puck %d x", i) || !Finite(p.m_y, "puck %d y", i) ||
                !Finite(p.m_z, "puck %d z", i) || !Finite(p.Step(), "puck %d step", i) ||
                !Finite(p.LastSpeed(), "puck %d speed", i) ||
                !Finite(p.LastAcceleration(), "puck %d acceleration", i) ||
                !Finite(p.SpinStep(), "puck %d spin step", i) ||
                !Finite(p.SpinAngle(), "puck %d spin angle", i) ||
                !FiniteVector(p.Direction(), "puck %d direction", i) ||
                !FiniteVector(p.SpinDirection(), "puck %d spin direction", i))
                return false;
            if (std::fabs(p.Step()) > p.Radius())
                return Fail("puck %d step %.9g longer than its radius", i, p.Step());
            if (static_cast<std::uint32_t>(i) < w.PuckCount() && !p.m_parked &&
                !m_room.Contains(p.m_x, p.m_y, p.m_z))
                return Fail("puck %d at (%.9g, %.9g, %.9g) is outside the room", i, p.m_x, p.m_y, p.m_z);
        }
        m_puck = -1;
        return true;
    }

    const char* Problem() const { return m_problem; }
    /// The puck the problem is about, or -1.
    int Puck() const { return m_puck; }

private:
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(m_problem, sizeof m_problem, format, args);
        va_end(args);
        return false;
    }
    bool Finite(double value, const char* what, int index = 0) {
        if (std::isfinite(value))
            return true;
        char name[64];
        std::snprintf(name, sizeof name, what, index);
        return Fail("%s is %g", name, value);
    }
    bool FiniteVector(const Vector3& v, const char* what, int index) {
        return Finite(v.x, what, index) && Finite(v.y, what, index) && Finite(v.z, what, index);
    }

    RoomBox m_room;
    char m_problem[256] = {};
    int m_puck = -1;
};

/// Seeded random input, delivered between ticks through the game's input rules as
/// the platform delivers it: key presses and releases from the key table in either
/// case, codes with no row, clicks of all three buttons, pointer moves and drags, the
/// puck keys, and long runs of one strength key that reach both ends of its range.
/// Never Escape, which ends the run.
class RandomInput {
public:
    RandomInput(Game& game, std::uint64_t seed) : m_game(game), m_random(seed) {}

    void BetweenFrames() {
        // Most gaps between frames carry no input; the pucks get stretches of play.
        const unsigned roll = Below(1000);
        if (roll < 40)
            TableKey();
        else if (roll < 41)
            PuckKey();
        else if (roll < 42)
            StrengthRun();
        else if (roll < 47)
            StrayCode();
        else if (roll < 77)
            Button();
        else if (roll < 177)
            Move();
        // Four pucks in play most of the time: after L past four, M or P, L brings
        // them back within a few dozen frames.
        if (m_game.PuckCount() < 4 && Below(30) == 0)
            Press('L');
        // A board left empty by goals is set up again.
        if (AllParked() && Below(50) == 0)
            Press('P');
    }

private:
    unsigned Below(unsigned n) { return static_cast<unsigned>(m_random() % n); }

    /// Upper or lower case; a key-up now and then, which must do nothing.
    void Press(char key) {
        const bool letter = key >= 'A' && key <= 'Z';
        const int code = letter && Below(2) ? key + 32 : key;
        m_game.OnKeyboard(code, true);
        if (Below(2))
            m_game.OnKeyboard(code, false);
    }

    void TableKey() {
        // Every row but Escape; L, M and P come through PuckKey.
        static const char keys[] = "1290345678TYUIASZXBCFVNR";
        Press(keys[Below(sizeof keys - 1)]);
    }

    void PuckKey() {
        static const char keys[] = "LLMP";
        Press(keys[Below(sizeof keys - 1)]);
    }

    void StrengthRun() {
        static const char keys[] = "5678TYUI";
        const char key = keys[Below(sizeof keys - 1)];
        // 90 presses cross the whole range; more hold it at the end.
        const unsigned presses = 50 + Below(100);
        for (unsigned i = 0; i < presses; ++i)
            Press(key);
    }

    /// Codes with no row, as a demo or an odd keyboard can send them; never 27.
    void StrayCode() {
        static const int codes[] = {-1, 0, 13, 26, 28, 64, 91, 96, 123, 127, 200, 255, 256, 300, 1 << 20};
        const int code = codes[Below(sizeof codes / sizeof codes[0])];
        m_game.OnKeyboard(code, Below(2) != 0);
    }

    void Button() {
        const int button = static_cast<int>(Below(3));
        m_game.OnMouseButton(button, Below(3) != 0);
    }

    /// A pointer move: a small step of a drag, or a jump anywhere in the window.
    void Move() {
        if (Below(4) == 0) {
            m_x = static_cast<int>(Below(1000));
            m_y = static_cast<int>(Below(800));
        } else {
            m_x += static_cast<int>(Below(41)) - 20;
            m_y += static_cast<int>(Below(41)) - 20;
        }
        m_game.OnMouseMove(m_x, m_y);
    }

    bool AllParked() const {
        for (std::uint32_t i = 0; i < m_game.PuckCount(); ++i)
            if (!m_game.Pucks()[i].m_parked)
                return false;
        return true;
    }

    Game& m_game;
    std::mt19937_64 m_random;
    int m_x = 500;
    int m_y = 400;
};

/// The pucks over the last few frames, kept in fixed storage, so a failure shows how
/// the state got there.
class History {
public:
    void Record(std::uint64_t frame, const Game& w) {
        Entry& e = m_entries[frame % Frames];
        e.frame = frame;
        e.puckCount = w.PuckCount();
        for (int i = 0; i < 4; ++i) {
            const Puck& p = w.Pucks()[i];
            e.pucks[i] = {p.m_x, p.m_z, p.Step(), p.Direction().x, p.Direction().z, p.m_parked};
        }
    }

    /// One line per recorded frame, oldest first, up to `last`: puck `only`, or all
    /// four when it is -1.
    std::string Describe(std::uint64_t last, int only) const {
        std::string text;
        for (std::uint64_t frame = last >= Frames ? last - Frames + 1 : 1; frame <= last; ++frame) {
            const Entry& e = m_entries[frame % Frames];
            char line[512];
            int n = std::snprintf(line, sizeof line, "frame %" PRIu64 ", %u in play:", e.frame, e.puckCount);
            for (int i = 0; i < 4 && n < static_cast<int>(sizeof line); ++i) {
                if (only >= 0 && i != only)
                    continue;
                const PuckRecord& p = e.pucks[i];
                n += std::snprintf(line + n, sizeof line - n,
                                   " [%d] (%.6g, %.6g) step %.6g dir (%.4f, %.4f)%s", i, p.x, p.z, p.step,
                                   p.dx, p.dz, p.parked ? " parked" : "");
            }
            text += line;
            text += '\n';
        }
        return text;
    }

private:
    /// A puck at the highest step leaves the board and reaches the room's walls in
    /// about 30 frames; this shows where it left.
    static constexpr std::uint64_t Frames = 48;
    struct PuckRecord {
        float x, z, step;
        double dx, dz;
        bool parked;
    };
    struct Entry {
        std::uint64_t frame = 0;
        std::uint32_t puckCount = 0;
        PuckRecord pucks[4] = {};
    };
    Entry m_entries[Frames];
};

using Soak = GameFixture;

TEST_F(Soak, RandomPlayKeepsEveryNumberFinitePucksInTheRoomAndTheHeapSteady) {
    const std::uint64_t frames = EnvNumber("RINKVANE_SOAK_FRAMES", 100000);
    const std::uint64_t seed = EnvNumber("RINKVANE_SOAK_SEED", 1);
    const std::uint64_t warmUp = frames < 1000 ? frames / 2 : 1000;

    ASSERT_GT(game->Scene().RoomVertexCount(), 0u) << "the shipped room data must load";
    StateCheck check{RoomBox(game->Scene())};
    RandomInput input(*game, seed);
    History history;

    Key('B');
    for (int i = 0; i < 3; ++i)
        Key('L');
    ASSERT_EQ(game->PuckCount(), 4u);

    std::uint64_t framesWithFour = 0;
    std::uint64_t goals = 0;
    std::size_t heapAfterWarmUp = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        input.BetweenFrames();
        const unsigned scoresBefore = game->Players()[0].Score() + game->Players()[1].Score();
        game->Tick();
        const unsigned scoresAfter = game->Players()[0].Score() + game->Players()[1].Score();
        if (scoresAfter > scoresBefore)
            goals += scoresAfter - scoresBefore;
        if (game->PuckCount() == 4)
            ++framesWithFour;
        history.Record(frame, *game);
        if (!check.Check(*game))
            FAIL() << "seed " << seed << ", frame " << frame << ": " << check.Problem() << "\n"
                   << history.Describe(frame, check.Puck());
        if (frame == warmUp)
            heapAfterWarmUp = HeapInUse();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t heapAtEnd = HeapInUse();

    std::printf("soak: %" PRIu64 " frames, seed %" PRIu64
                ", %.2f s, heap %zu bytes after warm-up, %zu at end; "
                "four pucks in play in %.0f%% of frames, %" PRIu64 " goals\n",
                frames, seed, seconds, heapAfterWarmUp, heapAtEnd, 100.0 * framesWithFour / frames, goals);
    EXPECT_LE(heapAtEnd, heapAfterWarmUp) << "the heap grew over the run";
}

} // namespace
