#!/usr/bin/env bash
# Runs a fuzz target once over every file in the given seed folders (the seeds and the crashes
# kept as named cases); fails on a crash, when there is no seed, or when the run leaves a file
# behind in its temporary folder.
set -euo pipefail
bin=$1
shift
files=()
for d in "$@"; do
  [ -d "$d" ] && while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$d" -type f -print0 | sort -z)
done
if [ ${#files[@]} -eq 0 ]; then
  echo "no seeds for $(basename "$bin") in $*"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TMPDIR=$work "$bin" "${files[@]}"
if [ -n "$(ls -A "$work")" ]; then
  echo "$(basename "$bin") left files behind:"
  find "$work"
  exit 1
fi
