#!/usr/bin/env bash
# Draws the debug console over a running Level1, one picture per tab: the level is opened from
# the map, the hot-spot tapped seven times, the unlock phrase typed and the tab chosen.
#   scripts/render-console.sh [BUILD] [OUT] [PHRASE]
# PHRASE is the unlock phrase of the build (the default build's one when not given).
set -euo pipefail
build=${1:-build}
out=${2:-$build/console-render}
phrase=${3:-all aboard the debug train}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
console="Plumkin/DebugConsole/ConsoleContainer"
for tab in "Ads" "Versions" "Logs" "Stats" "SDK Debugging" "SDK Debugging Logs" "Integration tests" "Config" "Device" \
           "Cheats"; do
  case_dir="$work/case"
  mkdir -p "$case_dir"
  PHRASE="$phrase" TAB="$tab" CONSOLE="$console" python3 - "$case_dir" <<'PY'
import json, os, sys
folder = sys.argv[1]
tab, console = os.environ["TAB"], os.environ["CONSOLE"]
actions = [{"at": 3.5, "do": "click", "object": "Map/Levels/Level1/Canvas/Button"}]
actions += [{"at": round(6.0 + 0.2 * i, 2), "do": "click", "screen": [40, 40]} for i in range(7)]
actions += [{"at": 8.0, "do": "type", "text": os.environ["PHRASE"] + "\n"},
            {"at": 8.5, "do": "click", "object": console + "/TopBar/Tabs"},
            {"at": 9.0, "do": "click", "object": console + "/Panel/NavigationMenu/" + tab}]
if tab == "Logs":
    actions.append({"at": 9.5, "do": "type", "text": "help\n"})
if tab == "Cheats":  # the cheat panel, left once the console is closed
    actions[-1:] = [{"at": 9.0, "do": "click", "object": console + "/TopBar/Close"},
                    {"at": 9.5, "do": "click", "object": "CheatPanel/Buttons/Cheats"}]
json.dump({"actions": actions}, open(os.path.join(folder, "script.json"), "w"))
json.dump({"scene": "Logo", "seed": 1, "seconds": 17 if tab == "Integration tests" else 11, "script": "script.json"},
          open(os.path.join(folder, "case.json"), "w"))
PY
  name=$(echo "$tab" | tr 'A-Z ' 'a-z-')
  "$build/railbuddies" render --case "$case_dir" --out "$out/console-$name.png"
  rm -rf "$case_dir"
done
echo "The console's tabs are drawn in $out"
