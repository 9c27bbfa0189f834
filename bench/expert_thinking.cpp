// What the expert computer's thinking costs: a headless game by open rules with four
// pucks in play against a clicking player, each tick timed in this thread's processor
// time, first with the expert and then with the normal computer on the same scene.
// The normal computer thinks next to nothing, so the difference of the two means is
// the expert's thinking. Run from data/:
//
//   cd data && ../build/bench/expert_thinking [ticks]

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <time.h>

#include "FrameTimes.h"
#include "Game.h"

namespace {

constexpr int DefaultTicks = 20000;

/// Whether a puck has gone into a goal, or fewer than four are in play.
bool PuckMissing(const Game& game) {
    if (game.PuckCount() < MaxPucks)
        return true;
    for (std::uint32_t i = 0; i < MaxPucks; ++i)
        if (game.Pucks()[i].m_parked)
            return true;
    return false;
}

/// The processor time this thread has used, so the other work of a shared machine
/// does not count as the tick's.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Milliseconds of each tick of one run, the scene the same for every level.
std::vector<double> TimeTicks(ComputerLevel level, int ticks) {
    Game game;
    game.SetComputerLevel(level);
    game.Start();
    game.OnKeyboard('B', true);
    std::mt19937 random(7);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(ticks));
    for (int tick = 0; tick < ticks; ++tick) {
        // Four pucks in play on every tick timed: a goal brings them all back (P, and L
        // three times).
        if (PuckMissing(game)) {
            game.OnKeyboard('P', true);
            for (int more = 0; more < 3; ++more)
                game.OnKeyboard('L', true);
        }
        // A player clicking about once in sixteen ticks, either button.
        if (random() % 16 == 0) {
            const int button = random() % 2 == 0 ? 0 : 2;
            game.OnMouseButton(button, true);
            game.OnMouseButton(button, false);
        }
        const double start = ThreadMilliseconds();
        game.Tick();
        times.push_back(ThreadMilliseconds() - start);
    }
    return times;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

} // namespace

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::atoi(argv[1]) : DefaultTicks;
    if (ticks <= 0) {
        std::fprintf(stderr, "usage: expert_thinking [ticks]\n");
        return 2;
    }
    std::vector<double> expert = TimeTicks(ComputerLevel::Expert, ticks);
    std::vector<double> normal = TimeTicks(ComputerLevel::Normal, ticks);
    const double expertMean = Mean(expert);
    const double normalMean = Mean(normal);
    const FrameTimeSummary e = SummariseFrameTimes(expert);
    std::printf("expert tick ms: mean %.4f median %.4f p99 %.4f max %.4f (%d ticks, four pucks)\n",
                expertMean, e.median, e.p99, e.maximum, ticks);
    std::printf("normal tick ms: mean %.4f\n", normalMean);
    std::printf("expert thinking: %.4f ms a tick\n", expertMean - normalMean);
    return 0;
}
