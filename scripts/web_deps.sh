#!/usr/bin/env bash
# Builds the libraries of the browser build for WebAssembly from Debian's source packages
# (SDL2, FreeType, SDL2_ttf, Box2D and Bullet's rigid bodies) and prints the folder that
# holds them (include/, lib/). scripts/web.sh calls it; emscripten's ports would download
# at build time instead.
# They are built once per machine and kept in $KESTOVA_WEB_DEPS (default
# ${XDG_CACHE_HOME:-$HOME/.cache}/kestova/web-deps), in a folder named by a key of all that
# changes them: emscripten's and CMake's versions, the source packages (their .dsc checksums),
# this script and web/deps/. A build goes into a temporary folder renamed into place once
# complete, so an interrupted build leaves no half-made cache; two builds of one key take
# turns. Delete a key's folder to build it again.
# KESTOVA_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the parallel jobs (default: every core).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
cache="${KESTOVA_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kestova/web-deps}"
packages=(libsdl2 freetype libsdl2-ttf box2d bullet)

# Whole outputs, then their first lines (head would end emcc's output early: a broken pipe).
emcc_version="$(emcc --version)"
emcc_version="${emcc_version%%$'\n'*}"
cmake_version="$(cmake --version)"
cmake_version="${cmake_version%%$'\n'*}"
emscripten="$(sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/' <<<"$emcc_version")"
# What apt-get source would fetch: one line per package, the .dsc's name and checksum.
sources="$(apt-get source --print-uris -qq "${packages[@]}" | awk '$2 ~ /\.dsc$/ {print $2, $4}')"
[ "$(wc -l <<<"$sources")" -eq ${#packages[@]} ] ||
  { echo "web_deps.sh: apt has no sources of ${packages[*]} (scripts/setup.sh --web adds them)" >&2; exit 1; }
key_text="$(printf '%s\n' "$emcc_version" "$cmake_version" "$sources")"
key="$( { echo "$key_text"; cat "${BASH_SOURCE[0]}" "$root"/web/deps/*; } | sha256sum | cut -c1-16)"
dest="$cache/$key"

# The version of a source package as its .dsc names it (libsdl2_2.26.5+dfsg-1.dsc: 2.26.5+dfsg-1).
source_version() { awk -v p="$1" '{n = $1; sub(/\.dsc$/, "", n); if (index(n, p "_") == 1) print substr(n, length(p) + 2)}' <<<"$sources"; }

# lib NAME SOURCE-DIR CMAKE-ARGS...: configures and builds one library in $work/build-NAME
# (log in $work/NAME.log), then installs it into the prefix, or runs install_NAME with
# $targets set (only those targets are built).
lib() {
  local name="$1" src="$2"
  shift 2
  local out="$work/build-$name" log="$work/$name.log" start=$SECONDS
  local build_targets=()
  [ ${#targets[@]} -gt 0 ] && build_targets=(--target "${targets[@]}")
  {
    emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" &&
      cmake --build "$out" -j "$lib_jobs" "${build_targets[@]}" &&
      if [ ${#targets[@]} -gt 0 ]; then "install_$name" "$src" "$out"; else cmake --install "$out"; fi
  } >"$log" 2>&1 || { echo "web_deps.sh: $name failed:" >&2; tail -n 30 "$log" >&2; return 1; }
  echo "web_deps.sh: $name built in $((SECONDS - start)) s" >&2
}

# Bullet: the rigid-body libraries and their headers only (no soft bodies, robotics or examples).
install_bullet() {
  local src="$1" out="$2"
  mkdir -p "$prefix/include/bullet"
  for l in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "$out/src" -name "lib$l.a" | head -n1)" "$prefix/lib/"
  done
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# An interrupted build stops the library builds under way (each in a process group of its
# own) before its folder goes.
children=()
cleanup() {
  for pid in "${children[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

build() {
  local start=$SECONDS
  echo "web_deps.sh: building the WebAssembly libraries into $dest (once for this key)" >&2
  rm -rf "$dest".tmp.*  # left by an interrupted build: this one holds the key's lock
  work="$(mktemp -d "$dest.tmp.XXXXXX")"
  trap cleanup EXIT
  trap 'exit 1' INT TERM HUP
  prefix="$work/prefix"
  mkdir -p "$work/src" "$prefix/include" "$prefix/lib"
  local specs=()
  for p in "${packages[@]}"; do specs+=("$p=$(source_version "$p")"); done
  (cd "$work/src" && apt-get source -qq "${specs[@]}" 2>&1 | { grep -v 'unsandboxed\|^dpkg-source: info' || true; })
  local -A src
  for p in "${packages[@]}"; do
    src[$p]="$(find "$work/src" -maxdepth 1 -type d -name "$p-[0-9]*" | head -n1)"
    [ -n "${src[$p]}" ] || { echo "web_deps.sh: no source of $p" >&2; exit 1; }
  done

  # SDL2's configure runs some 170 compile-and-link checks, each a few seconds with emcc; where
  # their results for this SDL and emscripten are on record, they are read instead.
  local sdl_checks="$root/web/deps/sdl2-$(source_version libsdl2)-checks-emscripten-$emscripten.cmake"
  local sdl_preset=()
  [ -e "$sdl_checks" ] && sdl_preset=(-C "$sdl_checks")

  # Four libraries side by side (SDL2_ttf needs SDL2 and FreeType), the jobs shared out.
  lib_jobs=$(((jobs + 1) / 2))
  set -m
  targets=()
  lib sdl2 "${src[libsdl2]}" "${sdl_preset[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_RENDER=OFF -DSDL_POWER=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF &
  children+=($!)
  lib freetype "${src[freetype]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
  children+=($!)
  lib box2d "${src[box2d]}" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF &
  children+=($!)
  # Bullet compiles in batches of sources (its own *All.cpp files show it builds that way).
  targets=(LinearMath BulletCollision BulletDynamics)
  lib bullet "${src[bullet]}" -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF &
  children+=($!)
  targets=()
  local failed=0
  for pid in "${children[@]}"; do wait "$pid" || failed=1; done
  set +m
  children=()
  [ "$failed" -eq 0 ] || exit 1
  lib_jobs=$jobs
  lib sdl2_ttf "${src[libsdl2-ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON || exit 1

  # Header-only libraries are used as Debian installs them.
  ln -s /usr/include/glm "$prefix/include/glm"
  ln -s /usr/include/nlohmann "$prefix/include/nlohmann"
  rm -rf "$work/src" "$work"/build-*  # the prefix and the logs are what is kept
  echo "$key_text" >"$work/key.txt"
  mv -T "$work" "$dest"
  trap - EXIT
  echo "web_deps.sh: the libraries took $((SECONDS - start)) s" >&2
}

if [ ! -d "$dest" ]; then
  mkdir -p "$cache"
  exec 9>"$dest.lock"
  flock 9
  [ -d "$dest" ] || build
  exec 9>&-
fi
echo "$dest/prefix"
