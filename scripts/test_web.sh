#!/usr/bin/env bash
# The browser test (scripts/test.sh --web): builds the native game and the web
# build, plays the input script natively for the reference picture and save,
# then plays the page in headless Chromium (tools/web-test/play_level.mjs).
# Screenshots and logs go to build-web/web-test/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
out="$root/build-web/web-test"
script=play_to_complete

"$root/scripts/setup.sh" --web
"$root/scripts/web.sh"

# The native reference: the same script at the same screen size as the phone page (360x640 at 2x).
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" -j "$jobs" --target kestova | { grep -v '^\[[0-9]*/[0-9]*\] ' || true; }
rm -rf "$out"
mkdir -p "$out/native"
(cd "$out/native" && "$root/build/app/kestova" --headless --screen 720x1280 --save-dir save \
  --script "$root/assets/scripts/$script.json" >native.log 2>&1) || { cat "$out/native/native.log"; exit 1; }

# The test's one package, pinned by its lock file; it downloads no browser.
(cd "$root/tools/web-test" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node "$root/tools/web-test/play_level.mjs" --page "$root/build-web/page" --native "$out/native" --out "$out"
