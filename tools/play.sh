#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with its data files in
# data/. Extra arguments go to the game, and file names in them mean files in the
# folder the command was typed in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target rinkvane
exec "$root/build/rinkvane" --data "$root/data" "$@"
