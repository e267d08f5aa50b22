#!/usr/bin/env bash
# Runs the tests with a hostile user configuration in place: a home whose blimz.conf cuts
# every run short, turns idle skipping off and scales the window nine times, and whose
# window.conf opens the window tiny and in full screen. A test that let
# the developer's home reach a run would fail or test the wrong thing.
# Usage: scripts/check-hostile-home.sh [COMMAND...]; without one, the normal build's ctest.
# BUILD (default build) names the build whose blimz shows that the home is hostile indeed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${BUILD:-build}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/blimz"
settings=("max-seconds = 2" "exact-time = on" "scale = 9")
printf '%s\n' "${settings[@]}" >"$home/.config/blimz/blimz.conf"
# And a window that remembers a full screen of a tiny size far off every display.
mkdir -p "$home/.local/state/blimz"
window=$'size = 13x7\nplace = 90000,90000\nfullscreen = on'
printf '%s\n' "$window" >"$home/.local/state/blimz/window.conf"
(
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
  export HOME=$home
  if [ "$#" -gt 0 ]; then
    "$@"
  else
    cd "$build" && ctest --output-on-failure -LE realtime -j "${JOBS:-$(nproc)}"
  fi
  # A run that reads this home takes its settings.
  printed=$("$build/blimz" --print-config --game-dir "$home")
  for setting in "${settings[@]}"; do
    grep -q "^$setting " <<<"$printed" || { echo "check-hostile-home: '$setting' not taken" >&2; exit 1; }
  done
  # A window run of a test that kept its state here would have rewritten it.
  [ "$(cat "$home/.local/state/blimz/window.conf")" = "$window" ] ||
    { echo "check-hostile-home: a test wrote the home's window.conf" >&2; exit 1; }
)
echo "check-hostile-home: the tests pass with a hostile user configuration in place"
