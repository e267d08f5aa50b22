#!/usr/bin/env bash
# In a window under a virtual X display with no window manager, Alt+Enter covers the whole
# screen and a second Alt+Enter gives the window back its own size and place.
# Usage: window_fullscreen.sh BLIMZ BLIMZTOOL
set -euo pipefail
blimz=$1 tool=$2
skip=77
for p in Xvfb xdotool xwininfo; do command -v "$p" >/dev/null || { echo "no $p"; exit $skip; }; done
work=$(mktemp -d)
. "$(dirname "$0")/../isolate_home.sh" "$work/home"
run=
trap '[ -n "$run" ] && kill "$run" 2>/dev/null; rm -rf "$work"' EXIT
"$tool" mkdemo "$work/demo" >/dev/null
printf 'skip' >"$work/demo/verify.tmp"

. "$(dirname "$0")/../xvfb_display.sh" "$work"
. "$(dirname "$0")/../window_geometry.sh"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

"$blimz" --game-dir "$work/demo" --sb=off --scale 2 --aspect=off >/dev/null 2>"$work/err.txt" &
run=$!
window=$(xdotool search --sync --name "Blimz Tobbles" | head -1)
start=$(geometry)
[ "${start#* }" = 640x400 ] || { echo "the window opened at $start, not 640x400"; exit 1; }
altEnter
expect "0,0 1024x768" "full screen"
altEnter
expect "$start" "back from full screen"
echo "full screen and back: $start"
