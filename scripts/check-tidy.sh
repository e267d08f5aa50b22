#!/usr/bin/env bash
# clang-tidy over every source file of src/, tools/, bench/, fuzz/ and tests/ with the committed
# .clang-tidy files (the house naming, bugprone-*, performance-*; tests/ has its own for
# GoogleTest's conventions); any finding fails. BUILD names a configured build directory; the
# tests and benchmarks are checked if it builds them, the fuzz targets if the fuzz build exists.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: $build/compile_commands.json is missing: configure that build first" >&2
  exit 2
fi
# The compile commands of the build and of the fuzz build (FUZZ_BUILD, default build-fuzz) if
# there is one, without GCC's precompiled header, which clang cannot read.
commands=$(mktemp -d)
trap 'rm -rf "$commands"' EXIT
python3 - "$build" "${FUZZ_BUILD:-build-fuzz}" "$commands/compile_commands.json" <<'PY'
import json, os, re, sys
entries = {}
for build in sys.argv[1:3]:
    path = os.path.join(build, "compile_commands.json")
    if os.path.exists(path):
        for entry in json.load(open(path)):
            entry["command"] = re.sub(r" -Winvalid-pch -include \S*cmake_pch\.hxx", "", entry["command"])
            entries.setdefault(entry["file"], entry)
json.dump(list(entries.values()), open(sys.argv[3], "w"), indent=1)
PY
mapfile -t files < <(git ls-files 'src/*.cpp' 'tools/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' 'tests/*.cpp' |
  grep -x -F -f <(python3 -c 'import json, os, sys
for e in json.load(open(sys.argv[1])): print(os.path.relpath(e["file"]))' "$commands/compile_commands.json"))
status=0
output=$(run-clang-tidy -quiet -extra-arg=-Wno-unknown-warning-option -p "$commands" -j "${JOBS:-$(nproc)}" "${files[@]}" 2>&1) || status=$?
# Only the findings, not the per-file commands and counts of suppressed warnings.
grep -v -E '^(clang-tidy|Suppressed|Use -header-filter|[0-9]+ warnings? (generated|treated))' \
  <<<"$output" || true
[ "$status" -eq 0 ] && echo "check-tidy: no findings in ${#files[@]} files"
exit "$status"
