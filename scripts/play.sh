#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Any arguments go to the
# game itself, e.g. scripts/play.sh --headless --frames 120 (see --help).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target kestova
exec "$root/build/app/kestova" "$@"
