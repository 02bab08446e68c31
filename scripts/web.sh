#!/usr/bin/env bash
# Builds the game for the browser (WebGL2, WebAssembly) into build-web/ with Debian's
# emscripten, and serves it on localhost if asked.
#   scripts/web.sh                 build (the first run also builds the libraries, below)
#   scripts/web.sh --serve [PORT]  build, then serve build-web/page on 127.0.0.1 (port 8080)
# SDL2, FreeType, SDL2_ttf, Box2D and Bullet come from Debian's source packages, built
# for WebAssembly once per machine and kept outside the checkout (scripts/web_deps.sh).
# KESTOVA_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the parallel jobs (default: every core).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-web"
jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"

serve=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1; if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi ;;
    -h|--help) sed -n '2,8p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/setup.sh" --web

# emscripten's system libraries come prebuilt with Debian's package (its cache is frozen).
# The JavaScript optimiser of release builds needs acorn, which Debian keeps out of node's default path.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# SDL2, FreeType, SDL2_ttf, Box2D and Bullet for WebAssembly, built once per machine.
prefix="$("$root/scripts/web_deps.sh")"

# The game itself, optimised (-O2; -O3 grows the WebAssembly for little gain).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths in the checkout count relative to it: a fresh clone elsewhere (CI) finds its objects.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" \
  -DKESTOVA_WEB_PREFIX="$prefix" -DKESTOVA_TESTS=OFF -DKESTOVA_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" | { grep -v '^\[[0-9]*/[0-9]*\] ' || true; }

if [ "$serve" -eq 1 ]; then
  echo "web.sh: open http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$build/page" "$port"
fi
