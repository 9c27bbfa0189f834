#!/usr/bin/env bash
# Fuzzes every reader of outside input: builds the libFuzzer targets with clang into
# build-fuzz and runs each (geometry files, BMP pictures, demo files, driven input,
# WAV sounds, settings files, network messages) for the given number of seconds (default 60), as many at once as
# there are cores, from seeds made of the shipped files. Fails if any target finds a
# crash, a hang or a broken invariant; prints each run's last stats line. What a run finds is kept in build-fuzz/corpus/<reader> for the next run; an
# input that fails lands in build-fuzz/crashes/, the run's output in build-fuzz/logs/.
#
#     bash tools/fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINKVANE_WERROR=ON -DRINKVANE_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz
"$build/tests/fuzz/fuzz_seeds" "$root" "$build/seeds"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/crashes" "$build/logs"

# One reader's run, its last stats line and, when it failed, the end of its log.
fuzz_one() {
  local reader="$1" log="$build/logs/$1.log" rc=0 pid
  mkdir -p "$build/corpus/$reader"
  # An input taking 10 s is a hang: the readers take microseconds.
  "$build/tests/fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=10 -use_value_profile=1 \
    -print_final_stats=1 -artifact_prefix="$build/crashes/$reader-" \
    "$build/corpus/$reader" "$build/seeds/$reader" >"$log" 2>&1 &
  pid=$!
  wait "$pid" || rc=$?
  # The geometry target's folder, left behind when a run dies.
  rm -rf "/dev/shm/rinkvane-fuzz-geometry-$pid" "${TMPDIR:-/tmp}/rinkvane-fuzz-geometry-$pid"
  {
    echo "fuzz_$reader: $(grep -E '^#[0-9]+' "$log" | tail -n 1)"
    if [ "$rc" -ne 0 ]; then
      echo "fuzz_$reader: FAILED (exit code $rc); the end of $log:"
      tail -n 60 "$log"
    fi
  } >"$build/logs/$reader.summary"
  return "$rc"
}

# As many readers at once as there are cores, each with a core of its own for its
# seconds; their summaries are printed in the readers' order.
readers=(geometry bmp demo drive wav settings net)
cores="$(nproc)"
status=0
for ((first = 0; first < ${#readers[@]}; first += cores)); do
  pids=()
  for reader in "${readers[@]:first:cores}"; do
    fuzz_one "$reader" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=1
  done
done
for reader in "${readers[@]}"; do
  cat "$build/logs/$reader.summary"
done
exit $status
