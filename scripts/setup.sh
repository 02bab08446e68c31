#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with. Safe to run again:
# it asks apt only for what is missing and prints nothing when all is there.
#   scripts/setup.sh --web   also what the browser build and its test need: emscripten,
#                            the JavaScript optimiser's parser, Chromium, and apt's
#                            source lines (the web libraries are built from Debian's sources)
set -euo pipefail

web=0
[ "${1:-}" = "--web" ] && web=1

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-quicksand
  libepoxy-dev
  libegl1 libegl-mesa0 libgl1 libgl1-mesa-dri libgles2  # Mesa's EGL and GL drivers: offscreen drawing
  libbox2d-dev libbullet-dev
  libglm-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "$web" -eq 1 ]; then
  packages+=(emscripten node-acorn chromium dpkg-dev xz-utils)
fi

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
