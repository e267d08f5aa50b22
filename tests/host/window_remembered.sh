#!/usr/bin/env bash
# Under a virtual X display with no window manager: a window moved and resized, then ended,
# opens at that size and place in the next run; one ended in full screen opens in full screen
# and comes back to the size and place before it; --scale and --fullscreen on the command line
# win over what was remembered; a remembered place off the display is not used.
# Usage: window_remembered.sh BLIMZ BLIMZTOOL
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
state=$XDG_STATE_HOME/blimz/window.conf

fail() {
  echo "$1"
  cat "$work/err.txt"
  exit 1
}
# Starts a run with these options and finds its window.
start() {
  "$blimz" --game-dir "$work/demo" --sb=off "$@" >/dev/null 2>"$work/err.txt" &
  run=$!
  window=$(xdotool search --sync --name "Blimz Tobbles" | head -1)
}
# Ends the run as a stop signal does, which is 143 and no message of ours (a sanitizer build's
# leak report may list its suppressions).
finish() {
  sleep 0.3 # the window's loop takes the last move before the signal
  kill -TERM "$run"
  local status=0
  wait "$run" || status=$?
  run=
  [ "$status" = 143 ] || fail "the run ended with $status, not 143"
  ! grep -q '^blimz:' "$work/err.txt" || fail "the run said something:"
}
remembered() {
  local want=$1 got
  got=$(grep -v '^#' "$state" | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "window.conf holds '$got', not '$want'"
}

start
expect "32,24 960x720" "the first run"
xdotool windowsize "$window" 700 500
xdotool windowmove "$window" 50 60
expect "50,60 700x500" "moved and resized"
finish
remembered "size = 700x500 place = 50,60 fullscreen = off "

start
expect "50,60 700x500" "the run after the move"
altEnter
expect "0,0 1024x768" "full screen"
finish
remembered "size = 700x500 place = 50,60 fullscreen = on "

start
expect "0,0 1024x768" "the run after full screen"
altEnter
expect "50,60 700x500" "back from a full screen remembered"
finish

start --scale 1 --aspect=off
expect "50,60 320x200" "--scale 1 over the size remembered"
finish

start --fullscreen
expect "0,0 1024x768" "--fullscreen over a window remembered"
altEnter
expect "50,60 320x200" "back from --fullscreen"
finish
remembered "size = 320x200 place = 50,60 fullscreen = off "

printf 'size = 700x500\nplace = 1100,60\n' >"$state"
start
expect "162,134 700x500" "a place off the display"
finish
echo "remembered: moved, resized, full screen; the command line wins"
