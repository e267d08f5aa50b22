#!/usr/bin/env bash
# QUIT... chosen in a window under a virtual X display, twenty times in a row, with blimz pinned
# to one CPU, so that its two threads take turns on it: each run must end within a second of
# its last key (the farewell screen never waits for some unrelated X event).
# Usage: window_quit_pinned.sh BLIMZ BLIMZTOOL [RUNS]
set -euo pipefail
blimz=$1 tool=$2 runs=${3:-20}
skip=77
for p in Xvfb xdotool taskset; do command -v "$p" >/dev/null || { echo "no $p"; exit $skip; }; done
work=$(mktemp -d)
. "$(dirname "$0")/../isolate_home.sh" "$work/home"
trap 'rm -rf "$work"' EXIT
"$tool" mkdemo "$work/demo" >/dev/null

. "$(dirname "$0")/../xvfb_display.sh" "$work"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The last CPU this script may run on.
cpu=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
nowMs() { echo $(($(date +%s%N) / 1000000)); }
tap() {
  xdotool keydown --window "$1" "$2"
  sleep 0.1
  xdotool keyup --window "$1" "$2"
}

slow=0
for run in $(seq "$runs"); do
  taskset -c "$cpu" "$blimz" --game-dir "$work/demo" --sb=off --max-seconds 60 -skip7 \
    >/dev/null 2>"$work/stderr" &
  pid=$!
  window=$(xdotool search --sync --name "Blimz Tobbles" | head -1)
  # Down first: the menu takes its first key only to settle; then Esc to QUIT... and Space,
  # each after the menu's label animation (a press during it is dropped).
  sleep 3
  tap "$window" Down
  sleep 1.6
  tap "$window" Escape
  sleep 1.6
  tap "$window" space
  lastKey=$(nowMs)
  while kill -0 "$pid" 2>/dev/null && (($(nowMs) - lastKey < 5000)); do sleep 0.02; done
  endedMs=$(($(nowMs) - lastKey))
  if kill -0 "$pid" 2>/dev/null; then
    echo "run $run: still running 5 s after its last key"
    kill "$pid"
    wait "$pid" || true
    slow=$((slow + 1))
    continue
  fi
  status=0
  wait "$pid" || status=$?
  echo "run $run: ended ${endedMs} ms after its last key, status $status"
  if ((status != 0)); then
    cat "$work/stderr"
    slow=$((slow + 1))
  elif ((endedMs > 1000)); then
    slow=$((slow + 1))
  fi
done
echo "$slow of $runs runs did not end within a second of their last key (pinned to CPU $cpu)"
((slow == 0))
