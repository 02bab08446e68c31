#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with. Safe to run again:
# it asks apt only for what is missing and prints nothing when all is there.
#   scripts/setup.sh          the game, its tests and benchmarks
#   scripts/setup.sh --fuzz   also clang with libFuzzer and its sanitizer runtimes (scripts/fuzz.sh)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-quicksand
  libepoxy-dev
  libpng-dev  # screenshots
  libegl1 libegl-mesa0 libgl1 libgl1-mesa-dri libgles2  # Mesa's EGL and GL drivers: offscreen drawing
  libbox2d-dev libbullet-dev
  libglm-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
for arg in "$@"; do
  case "$arg" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "setup.sh: unknown argument '$arg'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
