#!/usr/bin/env bash
# Starts the game in a window, or, where there is no display, plays a short headless demo: the
# first level with a scripted player who moves two workers and builds a station.
set -euo pipefail
build=${1:-build}
game="$build/railbuddies"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" play
fi
out="$build/demo"
mkdir -p "$out"
script=tests/levels/level6/script.json
echo "No display found: playing the first level headless, with a scripted player."
"$game" sim --scene Level6 --seconds 36 --script "$script" \
  --dump "Level/Stations/Hill:StationProject,Level/Stations/Hill/Canvas/Money/Amount:Text" --out "$out/demo.json"
"$game" render --scene Level6 --seconds 36 --script "$script" --out "$out/demo.png"
echo "The run's final state is in $out/demo.json and a picture of its last frame in $out/demo.png"
