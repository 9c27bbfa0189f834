#!/usr/bin/env bash
# The test command. Installs what is missing, builds the game twice (plain, and with
# AddressSanitizer and UndefinedBehaviorSanitizer), runs every test of both builds in a
# virtual X display, then fuzzes every input reader for a few seconds each.
#
#   FUZZ_SECONDS=60 bash tools/test.sh   # a longer fuzzing step (default 10 s a reader)
#   TEST_JOBS=1 bash tools/test.sh       # every test one at a time (default: one per core, plus one)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cores="$(nproc)"
# Most end-to-end tests spend part of their time waiting on the game or the display,
# so one test more than there are cores keeps the cores busy.
test_jobs="${TEST_JOBS:-$((cores + 1))}"
fuzz_seconds="${FUZZ_SECONDS:-10}"
bash "$root/tools/install-deps.sh"

# Freed blocks wait in a quarantine of 64 MB rather than the default 256 before they are
# reused: the software renderer frees tens of megabytes a frame, and with the larger
# quarantine every frame took its memory afresh from the kernel, a quarter of a drawn
# frame's time. A block freed by our code is still held for at least a frame.
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1:quarantine_size_mb=64"
# Mesa and the X libraries keep allocations alive until exit on purpose; leaks in
# them are not ours to judge, so the leak check reads a suppression list.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for build in build build-asan; do
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINKVANE_WERROR=ON)
  [ "$build" = build-asan ] && flags+=(-DRINKVANE_SANITIZE=ON)
  echo "== build: $build"
  cmake -S "$root" -B "$root/$build" "${flags[@]}" >/dev/null
  cmake --build "$root/$build" -j"$cores"
  echo "== tests: $build"
  start=$SECONDS
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$root/$build" --output-on-failure -j"$test_jobs" || status=1
  echo "== tests: $build took $((SECONDS - start)) s"
done

echo "== fuzzing every reader for $fuzz_seconds s"
bash "$root/tools/fuzz.sh" "$fuzz_seconds" || status=1
exit $status
