#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              in build/
#   scripts/test.sh --sanitize   in build-asan/: a Debug build with the address and
#                                undefined-behaviour sanitizers, leak checking on; the
#                                level playthroughs render screenshots as they drive
#   scripts/test.sh --web        the browser build (scripts/web.sh, into build-web/) played
#                                in headless Chromium against the native game (tools/web-test)
# Builds and tests on every core; KESTOVA_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets fewer.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

sanitize=0
web=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --web) web=1 ;;
    -h|--help) sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "test.sh: unknown argument '$arg' (try --help)" >&2; exit 2 ;;
  esac
done

if [ "$web" -eq 1 ]; then
  exec "$root/scripts/test_web.sh"
fi

"$root/scripts/setup.sh"

if [ "$sanitize" -eq 1 ]; then
  build="$root/build-asan"
  cmake -S "$root" -B "$build" -G Ninja -DKESTOVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  # LeakSanitizer works on these machines (a deliberate leak is reported), so leaks fail tests.
  # Only the GL driver's own leaks are suppressed, by library name.
  export ASAN_OPTIONS="detect_leaks=1"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # Mesa's software renderer draws in the calling thread: at exit, under load, the leak checker's
  # tracer sometimes crashed stopping its worker threads ("Tracer caught signal 11"), failing a test
  # that had passed. The drawing is the same; only who does it changes.
  export LP_NUM_THREADS=0
  # The level playthroughs draw their build phase and drive, so drawing runs leak-checked too.
  export KESTOVA_VEHICLE_SHOTS="$build/vehicle-shots"
  mkdir -p "$KESTOVA_VEHICLE_SHOTS"
  # The sanitized game is slower: the kill test gets less time, so the pass stays short.
  export KESTOVA_KILL_TEST_SECONDS="${KESTOVA_KILL_TEST_SECONDS:-60}"
else
  build="$root/build"
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi

jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"

# Ninja's progress lines are left out (errors and warnings still show).
cmake --build "$build" -j "$jobs" | { grep -v '^\[[0-9]*/[0-9]*\] ' || true; }
# One short line per test: "Suite.name Passed 0.01 sec", without ctest's padding
# and start lines; a failing test's output follows its line.
ctest --test-dir "$build" --output-on-failure -j "$jobs" |
  sed -E '/^ *Start +[0-9]+: /d
          /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /{s/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: //; s/ \.+ */ /; s/ {2,}/ /g}'
