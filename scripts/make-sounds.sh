#!/usr/bin/env bash
# Synthesises the game's sound cues with sox and writes them next to the clip table.
#
#   scripts/make-sounds.sh [data/audio]
#
# For every clip named in <folder>/clips.json it writes <folder>/<name>.wav (22050 Hz, mono,
# 16-bit) from the recipe below, then rewrites clips.json with each clip's real length and its
# file. The output is committed, so neither the build nor the tests need sox; rerun this after
# adding a cue or changing a recipe (`apt-get install sox python3`). The result is the same on
# every run (sox -R).
#
# The players are small children: soft sine, triangle and plucked tones, gentle fades, nothing
# loud or harsh. Sad moments are slow falling notes, never buzzers. A cue without a recipe gets
# a soft neutral blip and a warning, so a new cue is never silent.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/data/audio}"
table="$folder/clips.json"
command -v sox >/dev/null || { echo "make-sounds: sox is missing (apt-get install sox)" >&2; exit 1; }
[ -f "$table" ] || { echo "make-sounds: no clip table at $table" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Parts are made at 44.1 kHz (the plucked-string voice needs it) and resampled once at the end.
fmt=(-R -r 44100 -c 1 -b 16)
out_fmt=(-r 22050 -c 1 -b 16)
part=0

# note SECONDS KIND FREQ [GAIN_DB]: one soft note with a quick attack and a long release.
note() {
  part=$((part + 1))
  local out
  out="$(printf '%s/part%03d.wav' "$work" "$part")"
  sox "${fmt[@]}" -n "$out" synth "$1" "$2" "$3" fade q 0.008 "$1" "$(awk "BEGIN{print $1*0.7}")" gain "$((${4:-0} - 6))"
  echo "$out"
}

# rest SECONDS
rest() {
  part=$((part + 1))
  local out
  out="$(printf '%s/part%03d.wav' "$work" "$part")"
  sox "${fmt[@]}" -n "$out" trim 0 "$1"
  echo "$out"
}

# sweep SECONDS KIND FROM-TO: a gliding tone (pops, bubbles, growing).
sweep() {
  part=$((part + 1))
  local out
  out="$(printf '%s/part%03d.wav' "$work" "$part")"
  sox "${fmt[@]}" -n "$out" synth "$1" "$2" "$3" fade q 0.01 "$1" "$(awk "BEGIN{print $1*0.5}")" gain -6
  echo "$out"
}

# chord SECONDS FREQ...: sine tones sounding together, like a soft chime.
chord() {
  part=$((part + 1))
  local out seconds="$1"
  shift
  out="$(printf '%s/part%03d.wav' "$work" "$part")"
  local tones=()
  for f in "$@"; do tones+=(sine "$f"); done
  sox "${fmt[@]}" -n "$out" synth "$seconds" "${tones[@]}" remix - fade q 0.01 "$seconds" "$(awk "BEGIN{print $seconds*0.8}")" gain -n -6
  echo "$out"
}

# finish OUT PARTS...: joins the parts, softens the top and sets a quiet, even level.
finish() {
  local out="$1"
  shift
  sox -R "$@" "$work/joined.wav"
  sox -R "$work/joined.wav" "$work/soft.wav" gain -n -12 lowpass 5000 pad 0 0.08 reverb 20 50 40 gain -n -9
  # Separate runs: sox misplaces a fade's end ("-0") after effects that buffer the whole sound.
  sox -R "$work/soft.wav" "$work/faded.wav" fade q 0 -0 0.02
  sox -R "$work/faded.wav" "${out_fmt[@]}" "$out"
}

recipe() {
  case "$1" in
    GT-click-general) note 0.09 sine 880 ;;
    GT-construction-start) note 0.18 pluck G4; note 0.3 pluck C5 ;;
    GT-construction-process)  # a light hammer tapping along
      for f in D4 A4 D4; do note 0.12 pluck "$f"; rest 0.26; done ;;
    GT-construction-end) note 0.14 pluck C5; note 0.14 pluck E5; note 0.14 pluck G5; note 0.45 pluck C6 ;;
    GT-coin-collect) note 0.08 sine B5 -3; note 0.26 sine E6 -3 ;;
    GT-buy-train)  # a friendly two-tone whistle
      chord 0.3 587 740; rest 0.06; chord 0.45 587 740 ;;
    GT-train-whistle)  # a short, soft toot as a train pulls in
      chord 0.22 523 659; rest 0.05; chord 0.4 523 659 ;;
    GT-train-ride)  # a quiet chuff-chuff, looped while a train rides
      note 0.09 pluck D3 -8; rest 0.16; note 0.09 pluck A3 -10; rest 0.16 ;;
    GT-buy-worker) note 0.15 triangle G4; note 0.4 triangle C5 ;;
    GT-buy-market) note 0.14 pluck E5; note 0.14 pluck G5; note 0.4 pluck E6 ;;
    GT-buy-currency-premium)  # sparkle
      note 0.1 sine E6 -4; note 0.1 sine G6 -4; note 0.1 sine B6 -4; note 0.4 sine E7 -6 ;;
    GT-win)
      note 0.18 triangle C5; note 0.18 triangle E5; note 0.18 triangle G5; note 0.36 triangle C6
      rest 0.08; note 0.18 triangle G5; note 1.2 triangle C6 ;;
    GT-lose)  # slow and kind, a gentle "oh well"
      note 0.45 sine G4; note 0.45 sine E4; note 1.0 sine C4 ;;
    GT-not-enough-coins)  # two soft, low triangle notes stepping down: "not yet", never a buzzer
      note 0.16 triangle E4 -3; note 0.3 triangle C4 -3 ;;
    GT-notification-day-end) chord 0.45 659 988; chord 0.55 523 784 ;;
    GT-mushroom-grow) sweep 0.35 sine 260-420; sweep 0.35 sine 330-560; sweep 0.3 sine 440-760 ;;
    GT-ui-pop-01) sweep 0.12 sine 420-980 ;;
    GT-star-reveal) chord 0.5 1047 1568 ;;  # a soft twinkle for each star of a win
    GT-logo)  # the studio's hello under the logo: a little train "toot-toot" and a plucked bow
      chord 0.16 523 659; rest 0.06; chord 0.3 587 784; rest 0.12
      note 0.16 pluck C5; note 0.16 pluck E5; note 0.5 pluck G5 ;;
    GT-worker-assign) note 0.12 pluck A4; note 0.26 pluck D5 ;;
    GT-worker-select-01) sweep 0.14 triangle 520-700 ;;
    GT-worker-select-02) sweep 0.14 triangle 590-790 ;;
    GT-worker-select-03) sweep 0.14 triangle 660-880 ;;
    GT-worker-water-needs-refill)  # two low bubbles, asking
      sweep 0.22 sine 420-260; rest 0.08; sweep 0.28 sine 380-220 ;;
    GT-worker-water-refill-start) sweep 0.1 sine 300-520; sweep 0.1 sine 360-600; sweep 0.16 sine 420-700 ;;
    GT-worker-water-refill-end) sweep 0.1 sine 500-800; note 0.28 sine E6 -4 ;;
    GT-resource-wood) note 0.35 pluck A3 ;;
    GT-resource-metal) note 0.35 sine A6 -6 ;;
    GT-resource-rail) note 0.12 pluck E4; note 0.26 pluck E5 ;;
    Music-forest)  # the meadow's tune: a light plucked walk in C major, looped
      local n
      for n in C5 E5 G5 E5 D5 E5 C5 G4 A4 C5 D5 E5 D5 C5 A4 G4 \
               C5 E5 G5 A5 G5 E5 D5 C5 A4 C5 D5 E5 C5 G4 C5 C5; do
        note 0.34 pluck "$n" -4; rest 0.08
      done ;;
    Music-desert)  # the desert's tune: slower, rounder triangle notes in a warm D minor
      local n
      for n in D4 F4 A4 F4 G4 A4 Bb4 A4 G4 F4 E4 F4 D4 A3 D4 F4 \
               A4 C5 A4 G4 F4 G4 A4 F4 E4 D4 E4 F4 E4 C4 D4 D4; do
        note 0.42 triangle "$n" -6; rest 0.1
      done ;;
    GT-tutorial-look)  # a friendly "hm-hm?" like a voice asking the child to look
      sweep 0.16 triangle 330-392; rest 0.05; sweep 0.24 triangle 392-523 ;;
    GT-tutorial-yay)  # a happy sung "yay!" when a lesson step is done
      sweep 0.12 triangle 392-523; sweep 0.34 triangle 659-587 ;;
    *)
      echo "make-sounds: no recipe for '$1'; writing a neutral blip" >&2
      note 0.2 sine 660 ;;
  esac
}

mapfile -t names < <(python3 -c 'import json,sys; [print(c["name"]) for c in json.load(open(sys.argv[1]))["clips"]]' "$table")
for name in "${names[@]}"; do
  part=0
  rm -f "$work"/part*.wav
  recipe "$name" >"$work/parts.txt"  # not a subshell, so a failing sox stops the script
  mapfile -t parts <"$work/parts.txt"
  finish "$folder/$name.wav" "${parts[@]}"
done

# Lengths come from the files themselves; the rest of each entry is kept.
python3 - "$table" <<'EOF'
import json, os, subprocess, sys
table = sys.argv[1]
folder = os.path.dirname(table)
with open(table) as f:
    clips = json.load(f)["clips"]
lines = []
for clip in clips:
    wav = clip["name"] + ".wav"
    seconds = float(subprocess.check_output(["soxi", "-D", os.path.join(folder, wav)], text=True))
    clip["length"] = round(seconds, 3)
    clip["file"] = wav
    lines.append("    " + json.dumps(clip))
with open(table + ".new", "w") as f:
    f.write('{\n  "clips": [\n' + ",\n".join(lines) + "\n  ]\n}\n")
os.replace(table + ".new", table)
EOF
echo "make-sounds: wrote ${#names[@]} clips to $folder"
