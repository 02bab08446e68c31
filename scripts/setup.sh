#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with. Safe to run again:
# it asks apt only for what is missing and prints nothing when all is there.
#   scripts/setup.sh          the game, its tests and benchmarks
#   scripts/setup.sh --fuzz   also clang with libFuzzer and its sanitizer runtimes (scripts/fuzz.sh)
#   scripts/setup.sh --web    also what the browser build and its test need: emscripten,
#                             the JavaScript optimiser's parser, Chromium, and apt's
#                             source lines (the web libraries are built from Debian's sources)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-quicksand
  libepoxy-dev
  libx11-dev  # the window host catches X errors of a window destroyed from outside
  libpng-dev  # screenshots
  libegl1 libegl-mesa0 libgl1 libgl1-mesa-dri libgles2  # Mesa's EGL and GL drivers: offscreen drawing
  libbox2d-dev libbullet-dev
  libglm-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  lintian file  # scripts/check_install.sh checks the package
)
web=0
for arg in "$@"; do
  case "$arg" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --web) web=1; packages+=(emscripten node-acorn chromium dpkg-dev xz-utils) ;;
    *) echo "setup.sh: unknown argument '$arg'" >&2; exit 2 ;;
  esac
done

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# Source packages come from the same archive as the binary ones.
src_list=/etc/apt/sources.list.d/kestova-src.sources
updated=0
if [ "$web" -eq 1 ] && [ ! -e "$src_list" ]; then
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
[ "$updated" -eq 1 ] || "${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
