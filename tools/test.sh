#!/usr/bin/env bash
# Installs what is missing, builds the game twice (plain, and with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs every test, unit and end-to-end, in a
# virtual X display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/tools/install-deps.sh"

# The plain build also runs every input reader under libFuzzer for a minute each, in a
# clang build of its own (build-fuzz).
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINKVANE_WERROR=ON \
  -DRINKVANE_FUZZ_IN_TESTS=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINKVANE_WERROR=ON -DRINKVANE_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j"$jobs"

# Mesa and the X libraries keep allocations alive until exit on purpose; leaks in
# them are not ours to judge, so the leak check reads a suppression list.
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
echo "== tests, sanitized build"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$root/build-asan" --output-on-failure -j1 || status=1
echo "== tests, plain build"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$root/build" --output-on-failure -j1 || status=1
exit $status
