#!/usr/bin/env bash
# The test suite of a build passes with a hostile user configuration in place: a home whose
# blimz.conf cuts every run short, turns idle skipping off and scales the window nine times.
# A run that read the developer's home would fail or test the wrong thing.
# Usage: scripts/check-hostile-home.sh [BUILD] (default build), ctest options after it.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/blimz"
printf '%s\n' "max-seconds = 2" "exact-time = on" "scale = 9" >"$home/.config/blimz/blimz.conf"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
export HOME=$home
# The home is hostile indeed: a run that reads it takes its settings.
printed=$("$build/blimz" --print-config --game-dir "$home")
for setting in "max-seconds = 2" "exact-time = on" "scale = 9"; do
  grep -q "^$setting " <<<"$printed" || { echo "check-hostile-home: '$setting' not taken" >&2; exit 1; }
done
cd "$build"
ctest --output-on-failure -LE realtime -j "${JOBS:-$(nproc)}" "$@"
echo "check-hostile-home: the suite passes with a hostile user configuration"
