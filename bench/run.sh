#!/usr/bin/env bash
# Frame times of the game playing the benchmark sessions, each against the floor: a
# window from the same platform layer, at the same 1000x800, that only clears and
# swaps. For every round and every session the game's run and a floor run of as many
# frames follow each other, so a change in the machine's load falls on both; the
# figures are the medians of the rounds. Everything runs unpaced in one virtual X
# display with Mesa's software renderer. Build first (tools/test.sh or tools/play.sh).
# What it prints is kept in bench/results/run-<date>-<time>.txt too; see
# docs/performance.md for how to read it.
#
#   ROUNDS=3                       rounds (default 3)
#   SESSIONS="follow turn"         only these sessions (default all, in the order below)
#   BUILD=path                     the build folder (default build/)
#   CPUS=0,1                       only these cores, for the X server too (default all)
#
# Sessions: steady (bench/timedemo.demo: four pucks in play, the view still), whole
# (the same demo with the copy of the still scenery switched off, every frame drawn
# whole), intro (its first 240 ticks, the intro glide), follow, turn and mixed
# (bench/sessions/, written by bench/make_sessions.sh).
set -euo pipefail
# The renderer starts a raster thread per core it may use, and frames drawn whole gain
# from them while the floor's clear and swap hardly do, so the ratios depend on the
# core count: CPUS gives a bigger machine the two cores the targets in
# docs/performance.md are set for.
if [ -n "${CPUS:-}" ]; then
  exec taskset -c "$CPUS" env -u CPUS bash "$0" "$@"
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
rounds="${ROUNDS:-3}"
sessions="${SESSIONS:-steady whole intro follow turn mixed}"

demo_of() {
  case "$1" in
    steady | whole) echo "$root/bench/timedemo.demo" ;;
    *) echo "$root/bench/sessions/$1.demo" ;;
  esac
}
for s in $sessions; do
  [ -f "$(demo_of "$s")" ] || { echo "run.sh: no session '$s'" >&2; exit 2; }
done

. "$root/bench/display.sh"
. "$root/bench/keep_results.sh"
keep_results run "ROUNDS=$rounds SESSIONS=\"$sessions\" BUILD=$build"

# field LINE NAME: one number of a timedemo line ("frames", or min, median, max, p95, p99).
field() {
  case "$2" in
    frames) sed -E 's/^timedemo: ([0-9]+) frames.*/\1/' <<<"$1" ;;
    *) sed -E "s/.* $2 ([0-9.]+).*/\\1/" <<<"$1" ;;
  esac
}

echo "on $(nproc) of $(nproc --all) cores; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; ++r)); do
  for s in $sessions; do
    copy=()
    [ "$s" = whole ] && copy=(env RINKVANE_NO_VIEW_COPY=1)
    game=$(cd "$root/data" && "${copy[@]}" "$build/rinkvane" --timedemo "$(demo_of "$s")" | grep '^timedemo:')
    frames=$(field "$game" frames)
    floor=$("$build/bench/floor_window" --frames "$frames" | grep '^timedemo:')
    echo "round $r $s game:  $game"
    echo "round $r $s floor: $floor"
    for f in median p95 p99 max; do echo "$s game $f $(field "$game" "$f")"; done >>"$scratch/figures"
    echo "$s floor median $(field "$floor" median)" >>"$scratch/figures"
  done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# middle: the median of the numbers on standard input, one a line.
middle() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# median SESSION WHO FIELD: the median over the rounds.
median() {
  awk -v s="$1" -v w="$2" -v f="$3" '$1 == s && $2 == w && $3 == f { print $4 }' "$scratch/figures" | middle
}
echo
echo "medians of $rounds rounds, ms; the ratios are to the floor's median"
printf '%-8s %10s %9s %13s %10s %10s %8s\n' session "median ms" "floor ms" median/floor p95/floor p99/floor "max ms"
for s in $sessions; do
  awk -v s="$s" -v g="$(median "$s" game median)" -v f="$(median "$s" floor median)" \
    -v p95="$(median "$s" game p95)" -v p99="$(median "$s" game p99)" -v mx="$(median "$s" game max)" \
    'BEGIN { printf "%-8s %10.2f %9.2f %13.1f %10.1f %10.1f %8.0f\n", s, g, f, g / f, p95 / f, p99 / f, mx }'
done

# The floor's rounds can swing between two levels, so a session whose rounds drew the
# low ones reads more floors than its milliseconds say; the same medians against the
# middle of every floor run of this benchmark show that at a glance.
floors=$(awk '$2 == "floor" { print $4 }' "$scratch/figures" | sort -g)
all_floor=$(middle <<<"$floors")
echo
echo "the same against the median of all $(wc -l <<<"$floors") floor runs, $all_floor ms (their range $(head -1 <<<"$floors") to $(tail -1 <<<"$floors"))"
printf '%-8s %13s %10s %10s\n' session median/floor p95/floor p99/floor
for s in $sessions; do
  awk -v s="$s" -v g="$(median "$s" game median)" -v f="$all_floor" \
    -v p95="$(median "$s" game p95)" -v p99="$(median "$s" game p99)" \
    'BEGIN { printf "%-8s %13.1f %10.1f %10.1f\n", s, g / f, p95 / f, p99 / f }'
done
results_kept
