#!/usr/bin/env bash
# Starts the game in a window, or, where there is no display, plays a short headless demo.
set -euo pipefail
build=${1:-build}
game="$build/railbuddies"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" play
fi
out="$build/demo"
mkdir -p "$out"
echo "No display found: playing the demo headless."
"$game" sim --scene Demo --seconds 3 --dump "Demo/Counter" --out "$out/demo.json"
"$game" render --scene Demo --seconds 3 --out "$out/demo.png"
echo "The demo's final state is in $out/demo.json and a picture of it in $out/demo.png"
