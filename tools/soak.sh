#!/usr/bin/env bash
# Runs the soak: the real frame code, four pucks and seeded random input (keys of
# every row but Escape, clicks, drags, L/M/P/R, long runs of the strength keys),
# with the game's state checked after every frame. The test command runs 100000
# frames; this runs a million by default. It builds the game's tests into
# build-soak (plain build, warnings as errors) and prints the run's figures: frames,
# seed, time, heap in use after the warm-up and at the end.
#
#     bash tools/soak.sh [frames] [seed]
#
# A failure names the seed and the frame and shows the last frames of the puck
# concerned; the same frames and seed repeat the run exactly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames="${1:-1000000}"
seed="${2:-1}"
build="$root/build-soak"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINKVANE_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target game_tests
RINKVANE_SOAK_FRAMES="$frames" RINKVANE_SOAK_SEED="$seed" \
  "$build/tests/game_tests" --gtest_filter='Soak.*' --gtest_brief=1
