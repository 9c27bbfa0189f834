#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the folder that
# holds its data files. Extra arguments go to the game.
#
# The game moves everything by a fixed step per frame, so without a limit it runs
# as fast as the machine draws, which on a machine without vsync is several times
# too fast to play: this script paces it to 60 frames a second.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target rinkvane
cd "$root/data"
exec "$root/build/rinkvane" --fps 60 "$@"
