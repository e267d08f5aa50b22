#!/usr/bin/env bash
# A window session under a virtual X display that uses every host key while it plays: full
# screen on and off (Alt+Enter), a screenshot (Ctrl+F5), an audio and an OPL recording started
# and stopped (Ctrl+F6, Ctrl+F7), recorded by --record-script and ended by SIGTERM. The run
# ends with 143 and every output finished, the captures are there, and the recorded session
# replays headless to the same final state: the host keys never reached the simulated PC.
# CI runs it with the ThreadSanitizer build too, where any report fails the run.
# Usage: window_hotkeys_session.sh BLIMZ BLIMZTOOL
set -euo pipefail
blimz=$1 tool=$2
skip=77
for p in Xvfb xdotool; do command -v "$p" >/dev/null || { echo "no $p"; exit $skip; }; done
work=$(mktemp -d)
. "$(dirname "$0")/../isolate_home.sh" "$work/home"
trap 'rm -rf "$work"' EXIT
"$tool" mkdemo "$work/demo" >/dev/null

. "$(dirname "$0")/../xvfb_display.sh" "$work"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

"$blimz" --game-dir "$work/demo" --time-of-day 10:00:00 --max-seconds 60 \
  --capture-dir "$work/captures" --record-script "$work/session.txt" \
  --dump-state "$work/window.json" -skip7 2>"$work/stderr" &
run=$!
window=$(xdotool search --sync --name "Blimz Tobbles" | head -1)
sleep 2
for key in Down alt+Return ctrl+F5 ctrl+F6 ctrl+F7 Down alt+Return Up ctrl+F6 ctrl+F7; do
  xdotool key --window "$window" "$key"
  sleep 0.6
done
kill -TERM "$run"
status=0
wait "$run" || status=$?
cat "$work/stderr"
((status == 143)) || { echo "the window run ended with $status, not 143"; exit 1; }
for capture in screenshot-0001.png audio-0001.wav opl-0001.dro; do
  [ -s "$work/captures/$capture" ] || { echo "no $capture"; ls -l "$work/captures"; exit 1; }
done
grep -q '"how": *"host-quit"' "$work/window.json" || { echo "the dump does not say host-quit"; exit 1; }

"$blimz" --headless --game-dir "$work/demo" --time-of-day 10:00:00 \
  --script "$work/session.txt" --dump-state "$work/replay.json" -skip7
cat "$work/session.txt"
for key in "press Down" "press Up"; do
  grep -q " $key\$" "$work/session.txt" || { echo "not recorded: $key"; exit 1; }
done
if grep -Eq "F5|F6|F7|Enter|Alt|Ctrl" "$work/session.txt"; then
  echo "a host key reached the simulated PC"
  exit 1
fi
# The two end differently (a signal, the script's end): the rest of the state is the same, the
# picture included, wherever in a frame's drawing the signal was seen.
withoutEnding() { sed 's/"ending":{[^}]*}//' "$1"; }
grep -q '"machineTimeUs"' "$work/replay.json" || { echo "no state in the replay's dump"; exit 1; }
if ! cmp -s <(withoutEnding "$work/window.json") <(withoutEnding "$work/replay.json"); then
  echo "the replay ends in another state"
  diff <(tr ',' '\n' <"$work/window.json") <(tr ',' '\n' <"$work/replay.json") | head -20
  exit 1
fi
echo "every host key acted, none reached the simulated PC"
