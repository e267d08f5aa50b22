#!/usr/bin/env bash
# In a window under a virtual X display, the final screen of a failure stays up for
# --exit-wait seconds unless a key is pressed; a hotkey (Ctrl+F5) takes its screenshot and does not
# end the wait; 0 closes at once, and a quit does not wait.
# The bounds are generous, so that a loaded machine does not fail them.
# Usage: window_exit_wait.sh BLIMZ BLIMZTOOL
set -euo pipefail
blimz=$1 tool=$2
skip=77
for p in Xvfb xdotool; do command -v "$p" >/dev/null || { echo "no $p"; exit $skip; }; done
work=$(mktemp -d)
. "$(dirname "$0")/../isolate_home.sh" "$work/home"
trap 'rm -rf "$work"' EXIT
# A game of no files but an empty MAINGAME.EXE: broken, so it fails on the error trap at once
# (a folder with none of the game's files would be refused before any window opens).
mkdir "$work/empty"
: >"$work/empty/MAINGAME.EXE"
"$tool" mkdemo "$work/demo" >/dev/null
# Down first: the menu takes its first key only to settle; then Esc to QUIT... and Space.
printf '%s\n' "4500 press Down" "+150 release Down" "+2000 press Esc" "+150 release Esc" \
  "+2000 press Space" "+150 release Space" >"$work/quit.txt"

. "$(dirname "$0")/../xvfb_display.sh" "$work"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

nowMs() { echo $(($(date +%s%N) / 1000000)); }

# Sends a key (space, ctrl+F5) to the window every half second until the run has ended.
pressKeysUntilEnded() {
  local run=$1 key=$2 window
  window=$(xdotool search --sync --name "Blimz Tobbles" | head -1)
  while kill -0 "$run" 2>/dev/null; do
    sleep 0.5
    xdotool key --window "$window" "$key" 2>/dev/null || true
  done
}

failures=0
# name | game dir | options | keys (no, space, ctrl+F5) | status | least ms | most ms | what
# standard output shows
while IFS='|' read -r name dir options keys status least most shown; do
  start=$(nowMs)
  # shellcheck disable=SC2086
  rm -rf "$work/captures"
  "$blimz" --game-dir "$work/$dir" --sb=off --capture-dir "$work/captures" $options \
    >"$work/out.txt" 2>"$work/err.txt" &
  run=$!
  [ "$keys" != no ] && pressKeysUntilEnded "$run" "$keys" &
  presser=$!
  got=0
  wait "$run" || got=$?
  wait "$presser" 2>/dev/null || true
  took=$(($(nowMs) - start))
  verdict=ok
  [ "$got" = "$status" ] || verdict="status $got, not $status"
  [ "$took" -ge "$least" ] && [ "$took" -le "$most" ] || verdict="took $took ms, not $least..$most"
  grep -q "$shown" "$work/out.txt" || verdict="standard output does not show \"$shown\""
  if [ "$keys" = ctrl+F5 ] && [ ! -s "$work/captures/screenshot-0001.png" ]; then
    verdict="no screenshot of the final screen"
  fi
  echo "$name: $took ms, status $got: $verdict"
  if [ "$verdict" != ok ]; then
    failures=$((failures + 1))
    cat "$work/out.txt" "$work/err.txt"
  fi
done <<EOF
a failure stays up for the wait|empty|--exit-wait 2|no|0|2000|20000|Some Stupid Error
a key ends the wait early|empty|--exit-wait 60|space|0|0|30000|Some Stupid Error
a hotkey takes its screenshot and does not end the wait|empty|--exit-wait 4|ctrl+F5|0|4000|30000|Some Stupid Error
a wait of 0 closes at once|empty|--exit-wait 0|no|0|0|5000|Some Stupid Error
a quit does not wait|demo|--exit-wait 60 -skip7 --script $work/quit.txt|no|0|8000|30000|Until next time
EOF
exit $((failures > 0))
