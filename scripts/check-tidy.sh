#!/usr/bin/env bash
# clang-tidy over every source file of src/ with the committed .clang-tidy (the house naming,
# bugprone-*, performance-*); any finding fails. BUILD names a configured build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: $build/compile_commands.json is missing: configure that build first" >&2
  exit 2
fi
mapfile -t files < <(git ls-files 'src/*.cpp')
status=0
output=$(run-clang-tidy -quiet -extra-arg=-Wno-unknown-warning-option -p "$build" -j "${JOBS:-$(nproc)}" "${files[@]}" 2>&1) || status=$?
# Only the findings, not the per-file commands and counts of suppressed warnings.
grep -v -E '^(clang-tidy|Suppressed|Use -header-filter|[0-9]+ warnings? (generated|treated))' \
  <<<"$output" || true
[ "$status" -eq 0 ] && echo "check-tidy: no findings in ${#files[@]} files"
exit "$status"
