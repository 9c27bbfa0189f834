#!/usr/bin/env bash
# CPU a resting game takes: paused at --fps 60, it should draw only when something
# changes, and take under 3% of a core. Two paused runs on one virtual display, of 1
# and of 1 + SECONDS seconds; the difference of their CPU times over SECONDS leaves
# out the start-up. Build first (tools/test.sh or tools/play.sh). What it prints is kept
# in bench/results/rest-<date>-<time>.txt too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
seconds="${SECONDS_PAUSED:-20}"
. "$root/bench/display.sh"
. "$root/bench/keep_results.sh"
keep_results rest "SECONDS_PAUSED=$seconds REST_KEY=${REST_KEY:-32} BUILD=$build"
# B starts play; Space pauses it at once (H, the help, rests the same way).
printf 'rinkvane-demo 1\n0 key 66 1\n1 key %d 1\n' "${REST_KEY:-32}" >"$scratch/paused.demo"
cpu() { # CPU seconds (user + system) of a paused run of $1 ticks
  local before after
  before=$(awk '{print $14 + $15 + $16 + $17}' /proc/$BASHPID/stat)
  (cd "$root/data" && "$build/rinkvane" --play "$scratch/paused.demo" --fps 60 --frames "$1" >/dev/null)
  after=$(awk '{print $14 + $15 + $16 + $17}' /proc/$BASHPID/stat)
  echo $((after - before))
}
short=$(cpu 60)
long=$(cpu $((60 + 60 * seconds)))
awk -v s="$short" -v l="$long" -v t="$(getconf CLK_TCK)" -v n="$seconds" \
  'BEGIN { p = 100 * (l - s) / t / n; printf "paused at --fps 60: %.1f%% of a core (%s s measured; under 3%% expected)\n", p, n }'
results_kept
