#!/usr/bin/env bash
# Starts the game in a window, or, where there is no display, plays a short headless demo: the
# first level with a scripted player who follows its lesson: moves the workers and builds a house.
set -euo pipefail
build=${1:-build}
game="$build/railbuddies"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" play
fi
out="$build/demo"
mkdir -p "$out"
script=tests/levels/level1-solution/script.json
echo "No display found: playing the first level headless, with a scripted player."
"$game" sim --scene Level1 --seconds 36 --script "$script" \
  --dump "Level/Stations/NewHouse:StationProject,Finish:FinishCanvas" --out "$out/demo.json"
"$game" render --scene Level1 --seconds 36 --script "$script" --out "$out/demo.png"
echo "The run's final state is in $out/demo.json and a picture of its last frame in $out/demo.png"
