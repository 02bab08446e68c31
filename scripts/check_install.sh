#!/usr/bin/env bash
# What a player gets, checked from the outside: installs the build to a scratch
# prefix and unpacks the Debian package into a scratch root, then runs each
# installed game headless from another folder: 100 frames, and a script that
# plays level 1 to the complete screen (the save must show level 2). A missing
# asset folder must be one error line and exit code 1; --version must print the
# package's version; the installed program must be stripped; lintian must find
# no errors in the package. Run after scripts/test.sh (it uses build/); CI does.
#   scripts/check_install.sh           the checks above
#   scripts/check_install.sh --system  also installs the package with apt, plays it
#                                      from another folder and removes it, leaving no file
# KESTOVA_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the build's parallel jobs.
set -euo pipefail

system=0
for arg in "$@"; do
  case "$arg" in
    --system) system=1 ;;
    *) echo "check_install.sh: unknown argument '$arg'" >&2; exit 2 ;;
  esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="${KESTOVA_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check_install: $*" >&2; exit 1; }

# Runs the installed program at $1 from a folder of its own; quiet unless it fails.
check_game() {
  local program="$1" name="$2"
  local away="$scratch/$name-away" save="$scratch/$name-save"
  mkdir -p "$away"
  (cd "$away" && "$program" --headless --frames 100 --save-dir "$save" >"$scratch/$name-frames.log" 2>&1) ||
    { cat "$scratch/$name-frames.log" >&2; fail "$name: 100 headless frames failed"; }
  local script
  script="$(dirname "$program")/../share/kestova/assets/scripts/play_to_complete.json"
  (cd "$away" && "$program" --headless --save-dir "$save" --script "$script" >"$scratch/$name-play.log" 2>&1) ||
    { cat "$scratch/$name-play.log" >&2; fail "$name: the play script failed"; }
  tr -d ' \n' <"$save/save.json" | grep -q '"level_number":{"fields":{"value":2}' ||
    { cat "$save/save.json" >&2; fail "$name: level 1 was not completed (no level 2 in the save)"; }
  [ -s "$away/complete.png" ] || fail "$name: no screenshot in the working folder"
  local code=0
  (cd "$away" && "$program" --headless --frames 1 --assets "$scratch/none" >"$scratch/$name-missing.log" 2>&1) || code=$?
  [ "$code" -eq 1 ] || fail "$name: a missing asset folder gave exit code $code, not 1"
  [ "$(wc -l <"$scratch/$name-missing.log")" -eq 1 ] ||
    { cat "$scratch/$name-missing.log" >&2; fail "$name: a missing asset folder printed more than one line"; }
  [ "$("$program" --version)" = "kestova $version" ] || fail "$name: --version does not print 'kestova $version'"
  file -L "$program" | grep -q ', stripped' || fail "$name: the installed program is not stripped"
  echo "check_install: $name: 100 frames, level 1 to the complete screen, missing assets refused"
}

cmake --build "$build" -j "$jobs" --target kestova >/dev/null
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check_game "$scratch/prefix/bin/kestova" prefix

rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
deb="$(ls "$build"/package/kestova_*.deb)"
dpkg -x "$deb" "$scratch/root"
for f in usr/games/kestova usr/share/applications/kestova.desktop usr/share/icons/hicolor/256x256/apps/kestova.png \
         usr/share/kestova/fonts/Quicksand-Regular.ttf usr/share/kestova/assets/scenes/game.json; do
  [ -e "$scratch/root/$f" ] || fail "the package lacks /$f"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0-0 || fail "the package does not depend on SDL2"
check_game "$scratch/root/usr/games/kestova" package

# Debian's own checks of the package: errors fail, warnings are shown.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
  grep -v '^N: \|root privileges' "$scratch/lintian.log" >&2 || true
  ! grep -q '^E: ' "$scratch/lintian.log" || fail "lintian found errors in the package"
  echo "check_install: lintian: no errors ($(grep -c '^W: ' "$scratch/lintian.log" || true) warnings)"
else
  fail "lintian is missing (scripts/setup.sh installs it)"
fi

if [ "$system" -eq 1 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  ! dpkg-query -W kestova >/dev/null 2>&1 || fail "kestova is installed already; remove it first"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null
  mapfile -t owned < <(dpkg-query -L kestova | while read -r f; do [ -f "$f" ] || [ -L "$f" ] && echo "$f"; done)
  check_game /usr/games/kestova system
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -qq kestova >/dev/null
  for f in "${owned[@]}"; do [ ! -e "$f" ] && [ ! -L "$f" ] || fail "removing the package left $f"; done
  [ ! -d /usr/share/kestova ] || fail "removing the package left /usr/share/kestova"
  echo "check_install: system: installed with apt, played, removed (${#owned[@]} files gone)"
fi
