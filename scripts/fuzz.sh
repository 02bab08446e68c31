#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (address and undefined-behaviour
# sanitizers, leak checking) in build-fuzz/ and runs each one for a time.
#   scripts/fuzz.sh                          every target for 60 s (what CI runs)
#   scripts/fuzz.sh --seconds 600            every target for 10 minutes
#   scripts/fuzz.sh --seconds 600 level save only these targets
#   scripts/fuzz.sh --keep-going --seconds 600   go on after a finding (libFuzzer's fork
#                                            mode) and list every finding at the end
#   scripts/fuzz.sh --build-only             build, run nothing
# Fails on any crash, hang, leak or sanitizer report and prints the reproducer
# (without --keep-going it stops at the first). The corpus each run grows is
# kept in build-fuzz/corpus/<target>. KESTOVA_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets
# the build's parallel jobs (default: every core).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
seconds=60
build_only=0
keep_going=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift ;;
    --build-only) build_only=1 ;;
    --keep-going) keep_going=1 ;;
    -h|--help) sed -n '2,14p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: --seconds needs a whole number" >&2; exit 2 ;; esac
[ ${#targets[@]} -eq 0 ] && targets=(assets level save script)

"$root/scripts/setup.sh" --fuzz

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKESTOVA_FUZZ=ON \
  -DKESTOVA_TESTS=OFF -DKESTOVA_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" kestova
[ "$build_only" -eq 1 ] && exit 0

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
failed=0
summary="$build/fuzz-summary.txt"
: > "$summary"
for t in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$t"
  [ -x "$program" ] || { echo "fuzz.sh: no target '$t'" >&2; exit 2; }
  corpus="$build/corpus/$t"
  artifacts="$build/artifacts/$t/"
  log="$build/fuzz-$t.log"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  mapfile -t seeds < "$build/fuzz/$t.seeds"
  echo "fuzz $t: ${seconds} s"
  status=0
  mode=()
  [ "$keep_going" -eq 1 ] && mode=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  # -timeout: one input running this long is a hang (the whole game scene reads in about 4 s here,
  # several times that on a loaded machine); -rss_limit_mb: memory blow-ups fail too.
  "$program" "${mode[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$root/fuzz/dict/$t.dict" -artifact_prefix="$artifacts" \
    "$corpus" "${seeds[@]}" > "$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  # Fork mode prints its running total of executions on its status lines instead.
  [ -z "$runs" ] && runs="$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$log" | tail -1)"
  if [ "$keep_going" -eq 1 ] && [ -n "$(ls -A "$artifacts")" ]; then status=1; fi
  if [ "$status" -ne 0 ]; then
    echo "fuzz $t FAILED (exit $status); the end of its log ($log):" >&2
    grep -v '^#[0-9]' "$log" | tail -60 >&2
    for found in "$artifacts"*; do
      [ -f "$found" ] || continue
      echo "--- reproducer $found ($(stat -c %s "$found") bytes), as hex:" >&2
      od -A d -t x1z -v "$found" | head -40 >&2
      echo "--- run it again: $program $found" >&2
      echo "--- once fixed, keep it: cp $found $root/fuzz/regressions/$t/" >&2
    done
    [ "$keep_going" -eq 1 ] && { failed=1; continue; }
    exit 1
  fi
  line="fuzz $t: ${runs:-?} runs in ${seconds} s, corpus $(find "$corpus" -type f | wc -l) files, nothing found"
  echo "$line" | tee -a "$summary"
done
exit "$failed"
