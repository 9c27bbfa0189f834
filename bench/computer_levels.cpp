// The computer's levels measured against scripted players over many whole matches
// under match rules: prints the table docs/computer.md shows. Run on demand, from the
// data folder: `cd data && ../build/bench/computer_levels [seeds]`.

#include <cstdio>
#include <cstdlib>

#include "ScriptedPlayer.h"

namespace {

struct Opponent {
    const char* name;
    ScriptedPlayer (*make)(TableEnd end, std::uint64_t seed);
};

const Opponent Opponents[] = {
    {"does nothing", [](TableEnd end, std::uint64_t) { return ScriptedPlayer::Idle(end); }},
    {"random clicker",
     [](TableEnd end, std::uint64_t seed) { return ScriptedPlayer::RandomClicker(end, 16, seed); }},
    {"novice",
     [](TableEnd end, std::uint64_t seed) { return ScriptedPlayer::Reacting(end, NoviceReflexes, seed); }},
    {"steady",
     [](TableEnd end, std::uint64_t seed) { return ScriptedPlayer::Reacting(end, SteadyReflexes, seed); }},
};

} // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 20;
    std::printf("%d matches a cell, first to %d under match rules: matches the computer won, "
                "goals player - computer, matches left unfinished\n\n",
                seeds, 5);
    std::printf("| player |");
    for (int l = 0; l < ComputerLevelCount; ++l)
        std::printf(" %s |", ComputerLevelName(static_cast<ComputerLevel>(l)));
    std::printf("\n|---|");
    for (int l = 0; l < ComputerLevelCount; ++l)
        std::printf("---|");
    std::printf("\n");
    for (const Opponent& opponent : Opponents) {
        std::printf("| %s |", opponent.name);
        for (int l = 0; l < ComputerLevelCount; ++l) {
            int won = 0;
            int unfinished = 0;
            unsigned player = 0;
            unsigned computer = 0;
            for (int seed = 1; seed <= seeds; ++seed) {
                Game game{DataFolder(".")};
                game.SetComputerLevel(static_cast<ComputerLevel>(l));
                ScriptedPlayer right = opponent.make(TableEnd::Right, static_cast<std::uint64_t>(seed));
                ScriptedPlayer left = ScriptedPlayer::Idle(TableEnd::Left);
                const MatchScore score = PlayMatch(game, right, left);
                won += score.left > score.right ? 1 : 0;
                unfinished += score.finished ? 0 : 1;
                player += score.right;
                computer += score.left;
            }
            std::printf(" %d of %d, %u - %u", won, seeds, player, computer);
            if (unfinished > 0)
                std::printf(", %d unfinished", unfinished);
            std::printf(" |");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
