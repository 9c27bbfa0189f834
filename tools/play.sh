#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the folder that
# holds its data files. Extra arguments go to the game.
#
# The game moves everything by a fixed step per tick, and unpaced it runs one tick
# per frame drawn, as fast as the machine draws: this script runs it at 60 ticks a
# second of real time, the speed it was tuned for, however fast frames are drawn.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target rinkvane
cd "$root/data"
exec "$root/build/rinkvane" --fps 60 "$@"
