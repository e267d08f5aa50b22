#!/usr/bin/env bash
# A window session under a virtual X display, with keys sent by xdotool and recorded by
# --record-script, replays headless to the same final state dump.
# Usage: window_record_replay.sh BLIMZ BLIMZTOOL
set -euo pipefail
blimz=$1 tool=$2
skip=77
for p in Xvfb xdotool; do command -v "$p" >/dev/null || { echo "no $p"; exit $skip; }; done
work=$(mktemp -d)
. "$(dirname "$0")/../isolate_home.sh" "$work/home"
trap 'rm -rf "$work"' EXIT
"$tool" mkdemo "$work/demo" >/dev/null

. "$(dirname "$0")/../xvfb_display.sh" "$work"

LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
"$blimz" --game-dir "$work/demo" --sb=off --time-of-day 10:00:00 --max-seconds 60 \
  --record-script "$work/session.txt" --dump-state "$work/window.json" -skip7 &
run=$!
windows=$(xdotool search --sync --name "Blimz Tobbles")
window=${windows%%$'\n'*}
sleep 3
# Keys held for a tenth of a second, as a person presses them: both arrow clusters, then
# Esc to QUIT... and Space to choose it.
for key in Down KP_Down KP_Up Up Escape space; do
  xdotool keydown --window "$window" "$key"; sleep 0.1
  xdotool keyup --window "$window" "$key"; sleep 1.6
done
wait "$run" || { echo "window run failed"; exit 1; }

"$blimz" --headless --game-dir "$work/demo" --time-of-day 10:00:00 --sb=off \
  --script "$work/session.txt" --dump-state "$work/replay.json" -skip7
cat "$work/session.txt"
for key in "press Down" "press Keypad2" "press Keypad8" "press Up" "press Esc" "press Space"; do
  grep -q " $key\$" "$work/session.txt" || { echo "not recorded: $key"; exit 1; }
done
grep -q '"how": *"exit"' "$work/window.json" || { echo "the window run did not quit"; exit 1; }
if ! cmp -s "$work/window.json" "$work/replay.json"; then
  echo "the replay ends in another state"; diff <(tr ',' '\n' <"$work/window.json") <(tr ',' '\n' <"$work/replay.json") | head -20
  exit 1
fi
echo "same final state"
