#!/usr/bin/env bash
# `play` where no screen can be reached must say so and fail at once, not run unseen.
set -u
game=$1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" play 2>&1)
rc=$?
if [ "$rc" -eq 124 ]; then echo "play kept running without a display"; exit 1; fi
if [ "$rc" -eq 0 ]; then echo "play exited 0 without a display"; exit 1; fi
case "$out" in
  *"no display found"*) exit 0 ;;
  *) echo "play failed without naming the missing display:"; echo "$out"; exit 1 ;;
esac
