#!/usr/bin/env bash
# Builds the game for the browser (WebGL2, WebAssembly) into build-web/ with Debian's
# emscripten, and serves it on localhost if asked.
#   scripts/web.sh                 build (the first run also builds the libraries, below)
#   scripts/web.sh --serve [PORT]  build, then serve build-web/page on 127.0.0.1 (port 8080)
# SDL2, FreeType, SDL2_ttf, Box2D and Bullet come from Debian's source packages, built
# once for WebAssembly and kept in build-web/deps (delete that folder to build them again);
# emscripten's own ports would download at build time.
# KESTOVA_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the parallel jobs (default: every core).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-web"
deps="$build/deps"
prefix="$deps/prefix"
jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"

serve=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1; if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi ;;
    -h|--help) sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/setup.sh" --web

# emscripten's system libraries come prebuilt with Debian's package (its cache is frozen).
# The JavaScript optimiser of release builds needs acorn, which Debian keeps out of node's default path.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
mkdir -p "$deps/src" "$prefix/include"

# Header-only libraries are used as Debian installs them.
for header in glm nlohmann; do
  [ -e "$prefix/include/$header" ] || ln -s "/usr/include/$header" "$prefix/include/$header"
done

# dep NAME SOURCE-PACKAGE CMAKE-ARGS...: builds a Debian source package once and
# installs it into the prefix. With $targets set, only those targets are built,
# and install_$name copies what the game needs instead of a full install.
targets=()
dep() {
  local name="$1" package="$2"
  shift 2
  local stamp="$deps/$name.done"
  [ -e "$stamp" ] && return 0
  echo "web.sh: building $name for WebAssembly (once; kept in $deps)"
  local src
  src="$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)"
  if [ -z "$src" ]; then
    (cd "$deps/src" && apt-get source -qq "$package" 2>&1 | grep -v 'unsandboxed\|^dpkg-source: info' || true)
    src="$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)"
  fi
  [ -n "$src" ] || { echo "web.sh: no source of $package" >&2; exit 1; }
  local out="$deps/build-$name"
  emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" \
    >"$deps/$name.log" 2>&1 || { tail -n 30 "$deps/$name.log" >&2; exit 1; }
  local build_targets=()
  [ ${#targets[@]} -gt 0 ] && build_targets=(--target "${targets[@]}")
  cmake --build "$out" -j "$jobs" "${build_targets[@]}" >>"$deps/$name.log" 2>&1 ||
    { tail -n 30 "$deps/$name.log" >&2; exit 1; }
  if [ ${#targets[@]} -gt 0 ]; then
    "install_$name" "$src" "$out"
  else
    cmake --install "$out" >>"$deps/$name.log" 2>&1 || { tail -n 30 "$deps/$name.log" >&2; exit 1; }
  fi
  touch "$stamp"
}

# Bullet: the rigid-body libraries and their headers only (no soft bodies, robotics or examples).
install_bullet() {
  local src="$1" out="$2"
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  for lib in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "$out/src" -name "lib$lib.a" | head -n1)" "$prefix/lib/"
  done
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

dep sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
dep freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
dep sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
dep box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
targets=(LinearMath BulletCollision BulletDynamics)
dep bullet bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
targets=()

# The game itself, optimised (-O2; -O3 grows the WebAssembly for little gain).
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" \
  -DKESTOVA_WEB_PREFIX="$prefix" -DKESTOVA_TESTS=OFF -DKESTOVA_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" | { grep -v '^\[[0-9]*/[0-9]*\] ' || true; }

if [ "$serve" -eq 1 ]; then
  echo "web.sh: open http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$build/page" "$port"
fi
