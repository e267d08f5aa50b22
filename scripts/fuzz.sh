#!/usr/bin/env bash
# Runs every fuzz target of a BLIMZ_BUILD_FUZZ build for SECONDS each. A target starts from
# its kept cases (fuzz/cases/NAME) and the demo-set files named on its "// seeds:" line;
# what it finds grows BUILD/fuzz/corpus/NAME. The first crash ends the run with its status.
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
  echo "fuzz: $name for ${seconds}s"
  "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/$name-" "$corpus" "$seeds" "$cases" 2>"$build/fuzz/$name.log" ||
    { tail -n 60 "$build/fuzz/$name.log"; echo "fuzz: $name failed; the input is in $build/fuzz/$name-*"; exit 1; }
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/fuzz/$name.log" | tr '\n' ' '
  echo
done
