#!/usr/bin/env bash
# Runs every fuzz target in the given folder for the given number of seconds, FUZZ_JOBS at a time,
# from the seeds in the tree and those made from the demo data; fails on a crash or a file left
# behind. A crash's input is kept in the artifact folder: add it to tests/fuzz/seeds/<target>/
# under a name that says what it shows, and its .Seeds ctest replays it from then on.
set -euo pipefail
dir=$1
seconds=${2:-20}
made=${3:-$dir/../fuzz-seeds}
artifacts=${FUZZ_ARTIFACTS:-$dir/../fuzz-crashes}
jobs=${FUZZ_JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

# One target: a corpus of its own, inputs as long as its longest seed, a private temporary folder.
run_one() {
  local f=$1 name seeds=() longest
  name=$(basename "$f")
  for d in "tests/fuzz/seeds/$name" "$made/$name"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  longest=$( (find "${seeds[@]}" -type f -printf '%s\n' 2>/dev/null; echo 4096) | sort -n | tail -n 1)
  mkdir -p "$work/$name/corpus" "$work/$name/tmp"
  if ! TMPDIR="$work/$name/tmp" "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="$longest" \
      -artifact_prefix="$artifacts/$name-" "$work/$name/corpus" "${seeds[@]}" >"$work/$name.log" 2>&1; then
    echo "== $name: FAILED (input kept in $artifacts)"
    tail -n 40 "$work/$name.log"
    return 1
  fi
  if [ -n "$(ls -A "$work/$name/tmp")" ]; then
    echo "== $name: left files behind"
    find "$work/$name/tmp"
    return 1
  fi
  echo "== $name (${seconds}s, inputs up to $longest bytes): $(grep -oE 'cov: [0-9]+|exec/s: [0-9]+' "$work/$name.log" | tail -n 2 | tr '\n' ' ')"
}

status=0
running=0
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$f" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
