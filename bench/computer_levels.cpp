// The computer's levels measured against scripted players over many whole matches
// under match rules: prints the table docs/computer.md shows. Run on demand, from the
// data folder: `cd data && ../build/bench/computer_levels [seeds]`.

#include <cstdio>
#include <cstdlib>

#include "Player.h"
#include "ScriptedPlayer.h"

namespace {

using MakePlayer = ScriptedPlayer (*)(TableEnd end, std::uint64_t seed);

struct Opponent {
    const char* name;
    MakePlayer make;
};

const Opponent Opponents[] = {
    {"does nothing", [](TableEnd end, std::uint64_t) { return ScriptedPlayer::Idle(end); }},
    {"random clicker",
     [](TableEnd end, std::uint64_t seed) {
         return ScriptedPlayer::RandomClicker(end, RandomClickOneInTicks, seed);
     }},
    {"novice",
     [](TableEnd end, std::uint64_t seed) { return ScriptedPlayer::Reacting(end, NoviceReflexes, seed); }},
    {"steady",
     [](TableEnd end, std::uint64_t seed) { return ScriptedPlayer::Reacting(end, SteadyReflexes, seed); }},
};

struct Tally {
    int leftWins = 0;
    int rightWins = 0;
    int capped = 0;
    unsigned leftGoals = 0;
    unsigned rightGoals = 0;
};

/// One match a seed from 1 to `seeds`, `right` at the user's end and `left` at the
/// other: the computer at `level`, or with `left` a second player.
Tally PlayMatches(int seeds, ComputerLevel level, MakePlayer right, MakePlayer left) {
    Tally tally;
    for (int seed = 1; seed <= seeds; ++seed) {
        Game game{DataFolder(".")};
        game.SetComputerLevel(level);
        game.SetTwoPlayers(left != nullptr);
        ScriptedPlayer rightPlayer = right(TableEnd::Right, static_cast<std::uint64_t>(seed));
        // The left end's seeds are apart from the right's, so equal players differ.
        ScriptedPlayer leftPlayer = left ? left(TableEnd::Left, static_cast<std::uint64_t>(seed + seeds))
                                         : ScriptedPlayer::Idle(TableEnd::Left);
        const MatchScore score = PlayMatch(game, rightPlayer, leftPlayer);
        tally.leftWins += score.left > score.right ? 1 : 0;
        tally.rightWins += score.right > score.left ? 1 : 0;
        tally.capped += score.finished ? 0 : 1;
        tally.leftGoals += score.left;
        tally.rightGoals += score.right;
    }
    return tally;
}

} // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 20;
    std::printf("%d matches a cell, first to %u under match rules: matches the computer won, "
                "goals player - computer, matches that ran to the cap\n\n",
                seeds, Player::WinningScore);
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
            const Tally t = PlayMatches(seeds, static_cast<ComputerLevel>(l), opponent.make, nullptr);
            std::printf(" %d of %d, %u - %u", t.leftWins, seeds, t.rightGoals, t.leftGoals);
            if (t.capped > 0)
                std::printf(", %d to the cap", t.capped);
            std::printf(" |");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    const MakePlayer steady = Opponents[3].make;
    const Tally t = PlayMatches(seeds, ComputerLevel::Normal, steady, steady);
    std::printf("\nTwo steady players: the right end won %d, the left %d; goals %u - %u\n", t.rightWins,
                t.leftWins, t.rightGoals, t.leftGoals);
    return 0;
}
