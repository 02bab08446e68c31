#!/usr/bin/env bash
# Builds the game and its Debian package: build/package/kestova_<version>_amd64.deb
# (the program, its data, a desktop menu entry, the icon and the manual page). Prints
# the file's path. KESTOVA_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the parallel jobs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$jobs" --target kestova
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
ls "$build"/package/kestova_*.deb
