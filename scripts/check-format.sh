#!/usr/bin/env bash
# Fails when any tracked C++ file differs from what clang-format (the committed .clang-format)
# would make of it; prints where. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "check-format: ${#files[@]} files formatted"
