#!/usr/bin/env bash
# Builds the game and its Debian package: build/package/kestova_<version>_amd64.deb
# (the program, its data, a desktop menu entry and the icon). Prints the file's path.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target kestova kestova_icon
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
ls "$build"/package/kestova_*.deb
