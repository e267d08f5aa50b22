#!/usr/bin/env bash
# Runs every fuzz target of a BLIMZ_BUILD_FUZZ build for SECONDS each. A target starts from
# its kept cases (fuzz/cases/NAME) and the demo-set files named on its "// seeds:" line;
# what it finds grows BUILD/fuzz/corpus/NAME. Inputs may grow to 70,000 bytes, past the
# readers' 32,767- and 65,535-byte bounds, or to the size on a target's "// max_len:" line.
# The first crash ends the run with its status.
# Usage: scripts/fuzz.sh BUILD SECONDS BLIMZTOOL
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:?seconds per target}
blimztool=${3:?the blimztool that makes the demo set}
demo=$build/fuzz/demo
if [ ! -f "$demo/demo-set.txt" ] || [ "$blimztool" -nt "$demo/demo-set.txt" ]; then
  rm -rf "$demo"
  "$blimztool" mkdemo "$demo" >/dev/null
fi
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  seeds=$build/fuzz/seeds/$name corpus=$build/fuzz/corpus/$name cases=$root/fuzz/cases/$name
  mkdir -p "$seeds" "$corpus" "$cases"
  for pattern in $(sed -n 's|^// seeds: ||p' "$source"); do
    for file in "$demo"/$pattern; do
      [ -f "$file" ] && cp "$file" "$seeds/$(echo "${file#"$demo"/}" | tr / _)"
    done
  done
  maxLen=$(sed -n 's|^// max_len: ||p' "$source")
  echo "fuzz: $name for ${seconds}s"
  "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -max_len="${maxLen:-70000}" \
    -artifact_prefix="$build/fuzz/$name-" "$corpus" "$seeds" "$cases" 2>"$build/fuzz/$name.log" ||
    { tail -n 60 "$build/fuzz/$name.log"; echo "fuzz: $name failed; the input is in $build/fuzz/$name-*"; exit 1; }
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$build/fuzz/$name.log" | tr '\n' ' '
  echo
done
