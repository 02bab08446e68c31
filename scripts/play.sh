#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Any arguments go to the
# game itself, e.g. scripts/play.sh --headless --frames 120 (see --help).
# KESTOVA_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the parallel jobs (default: every core).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" -j "$jobs" --target kestova
exec "$root/build/app/kestova" "$@"
