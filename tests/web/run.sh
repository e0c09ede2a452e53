#!/usr/bin/env bash
# CTest's web test: builds the web version (incrementally, in build-web/ as `make web` does), then
# plays it in the system's headless browser (play_in_browser.mjs).
#   run.sh SOURCE_DIR RAILBUDDIES OUT_DIR
# Exits 77 (reported as skipped) when emscripten, node or chromium is not installed;
# scripts/install-deps.sh installs them.
set -euo pipefail
source_dir=$1 railbuddies=$2 out=$3
for tool in emcmake node npm chromium; do
  if ! command -v "$tool" >/dev/null; then
    echo "web test skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
web_build=${RB_WEB_BUILD:-$source_dir/build-web}
emcmake cmake -S "$source_dir" -B "$web_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
# Debian's emscripten finds its JavaScript helpers through NODE_PATH.
NODE_PATH=/usr/share/nodejs cmake --build "$web_build" -j"$(nproc)" >/dev/null
cd "$source_dir/tests/web"
if [ ! -d node_modules/puppeteer-core ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node play_in_browser.mjs --site "$web_build" --case "$source_dir/tests/levels/level1-solution" \
  --railbuddies "$railbuddies" --out "$out"
