#!/usr/bin/env bash
# Frame times of the game playing the shipped benchmark demo, beside the floor: a
# window from the same platform layer that only clears and swaps. Both run in a
# virtual X display with Mesa's software renderer; build first (tools/test.sh or
# tools/play.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
run() { xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; }
game=$(cd "$root/data" && run "$build/rinkvane" --timedemo "$root/bench/timedemo.demo" | grep '^timedemo:')
floor=$(run "$build/bench/floor_window" --frames 2000 | grep '^timedemo:')
echo "game:  $game"
echo "floor: $floor"
median() { sed -E 's/.*median ([0-9.]+).*/\1/' <<<"$1"; }
awk -v g="$(median "$game")" -v f="$(median "$floor")" \
  'BEGIN { if (f > 0) printf "median frame time ratio game/floor: %.2f\n", g / f }'
