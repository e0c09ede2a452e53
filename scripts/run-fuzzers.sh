#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each, from the repository's root.
# A crash, a leak or a sanitizer report fails the run and leaves the input that caused it in the
# build folder.
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-20}
status=0
for fuzzer in "$build"/fuzz/*_fuzz; do
  name=$(basename "$fuzzer")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  # The scene reader starts from the shipped scenes and templates (read only: libFuzzer writes
  # what it finds to the first folder, the build's corpus).
  if [ "$name" = scene_fuzz ]; then seeds+=(data/scenes data/templates); fi
  options=()
  [ -f "fuzz/$name.dict" ] && options+=("-dict=fuzz/$name.dict")
  echo "fuzzing $name for $seconds s"
  if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$build/$name-" "${options[@]}" \
      "$corpus" "${seeds[@]}" > "$build/$name.log" 2>&1; then
    echo "$name failed; from its log ($build/$name.log):" >&2
    # Sanitizer stacks of template code have lines of kilobytes; the verdict and the input suffice.
    grep -E "ERROR:|SUMMARY:|Test unit written" "$build/$name.log" | cut -c1-300 >&2 ||
      tail -n 30 "$build/$name.log" | cut -c1-300 >&2
    status=1
  fi
done
exit $status
