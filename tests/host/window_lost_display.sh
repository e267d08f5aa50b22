#!/usr/bin/env bash
# A window run whose display server goes away mid-run, once by kill -9 and once by a plain kill:
# a virtual X display (x11), and a Wayland compositor nested in one (wayland, where weston is
# installed). Each run ends within seconds with status 69 and one line on standard error, and
# every output is finished: the dump is whole JSON whose ending says display-lost, the WAV's
# header sizes match its data and sox reads it, the port trace ends on a whole line (one to
# /dev/full, which cannot be written, makes the status 74 and a second line), and the recorded
# script replays headless to the same state (as after a signal: all but the ending
# and the picture of that very moment). After the run, while a failure's final screen waits or
# the window closes, a lost display ends the process at once with the run's own status.
# CI runs the x11 runs with the ThreadSanitizer build too, where any report fails the run (the
# Wayland window is drawn through Mesa's GL, whose own threads the sanitizer cannot follow).
# Usage: window_lost_display.sh BLIMZ BLIMZTOOL [SERVERS]   (SERVERS: default "x11 wayland")
set -euo pipefail
blimz=$1 tool=$2 servers=${3:-x11 wayland}
skip=77
for p in Xvfb xdotool sox jq; do command -v "$p" >/dev/null || { echo "no $p"; exit $skip; }; done
work=$(mktemp -d)
. "$(dirname "$0")/../isolate_home.sh" "$work/home"
compositor=
trap '[ -n "$compositor" ] && kill "$compositor" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../xvfb_display.sh" "$work"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$tool" mkdemo "$work/demo" >/dev/null

lostStatus=69
mostMs=10000
nowMs() { echo $(($(date +%s%N) / 1000000)); }
# Waits (up to mostMs after $killed) for the run to end; sets took, status, and ended (false
# when it was still going, and was killed).
awaitRun() {
  while kill -0 "$run" 2>/dev/null && (($(nowMs) - killed < mostMs)); do sleep 0.05; done
  took=$(($(nowMs) - killed))
  ended=true
  if kill -0 "$run" 2>/dev/null; then
    ended=false
    kill -9 "$run"
  fi
  status=0
  wait "$run" || status=$?
}
# A little-endian 32-bit number at a byte offset of a file.
u32At() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

# What is wrong with a finished WAV capture (nothing: it is whole).
wavFault() {
  local wav=$1 size
  size=$(stat -c %s "$wav")
  ((size > 44)) || { echo "$size bytes, no data"; return; }
  [ "$(u32At "$wav" 4)" = $((size - 8)) ] || { echo "RIFF size $(u32At "$wav" 4), file $size"; return; }
  [ "$(u32At "$wav" 40)" = $((size - 44)) ] || { echo "data size $(u32At "$wav" 40), file $size"; return; }
  sox "$wav" -n stat 2>/dev/null || echo "sox cannot read it"
}

# The dump without its ending and its picture (see window_hotkeys_session.sh).
withoutEnding() { sed 's/"ending":{[^}]*}//; s/"videoMemory":"[^"]*"//' "$1"; }

# What is wrong with the outputs of a run whose display was lost (nothing: all is well); `trace`
# is the port trace's file, /dev/full for one that cannot be written, which a second line names.
# SDL's Wayland window decorations say on standard error that they found no plugins.
outputFault() {
  local out=$1 trace=$2 ours lines=1
  ours=$(grep -v -e "^Couldn't open plugin directory" -e "^No plugins found" "$out/stderr" || true)
  [ "$trace" = /dev/full ] && lines=2
  [ "$(wc -l <<<"$ours")" = "$lines" ] && grep -q "display lost" <<<"$ours" ||
    { echo "standard error is not $lines line(s), one saying the display was lost"; return; }
  [ "$trace" != /dev/full ] || grep -q "/dev/full" <<<"$ours" ||
    { echo "standard error does not name the trace that could not be written"; return; }
  jq -e '.ending == {"how": "host-quit", "exitCode": 69, "cause": "display-lost"}' \
    "$out/dump.json" >/dev/null 2>&1 || { echo "the dump is not whole or its ending is not display-lost"; return; }
  local wav
  wav=$(wavFault "$out/audio.wav")
  [ -z "$wav" ] || { echo "the WAV capture: $wav"; return; }
  [ "$trace" = /dev/full ] || { [ -s "$trace" ] && [ "$(tail -c 1 "$trace" | od -An -c | tr -d ' ')" = '\n' ]; } ||
    { echo "the port trace is empty or ends mid-line"; return; }
  [ "$(tail -1 "$out/session.txt" | cut -d' ' -f2)" = end ] ||
    { echo "the recorded script does not end with end"; return; }
  "$blimz" --headless --game-dir "$work/demo" --time-of-day 10:00:00 -skip7 \
    --script "$out/session.txt" --dump-state "$out/replay.json" >/dev/null
  grep -q '"machineTimeUs"' "$out/replay.json" || { echo "no state in the replay's dump"; return; }
  cmp -s <(withoutEnding "$out/dump.json") <(withoutEnding "$out/replay.json") ||
    echo "the replay ends in another state"
}

# A Wayland compositor in a window of the X display, with a socket of its own.
startCompositor() {
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # What a killed one left behind would look like a server that is up.
  rm -f "$XDG_RUNTIME_DIR/blimz-test" "$XDG_RUNTIME_DIR/blimz-test.lock"
  weston --backend=x11-backend.so --socket=blimz-test --idle-time=0 --use-pixman \
    >"$work/weston.log" 2>&1 &
  compositor=$!
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/blimz-test" ] && return 0; sleep 0.1; done
  echo "weston did not start"
  cat "$work/weston.log"
  exit 1
}

# Starts the run on `server` and waits until its window is up (on Wayland, until it has run a
# while: xdotool sees no Wayland window).
startRun() {
  local server=$1 out=$2 trace=$3
  # On Wayland the renderer is auto's, as a player's is: SDL's software surface has no Wayland
  # path, so the window is drawn through Mesa's GL although it runs on the CPU.
  [ "$server" = wayland ] && startCompositor
  (
    [ "$server" = wayland ] && export WAYLAND_DISPLAY=blimz-test SDL_VIDEODRIVER=wayland
    exec "$blimz" --game-dir "$work/demo" --time-of-day 10:00:00 --max-seconds 60 -skip7 \
      --dump-state "$out/dump.json" --capture-audio "$out/audio.wav" \
      --trace-ports "$trace" --record-script "$out/session.txt" >/dev/null 2>"$out/stderr"
  ) &
  run=$!
  if [ "$server" = x11 ]; then
    xdotool search --sync --name "Blimz Tobbles" >/dev/null
    sleep 2
  else
    sleep 4
  fi
}

# Ends the display server of the run by the signal.
endServer() {
  local server=$1 signal=$2
  if [ "$server" = x11 ]; then
    kill "-$signal" "$xvfbPid"
    stopXvfb
  else
    kill "-$signal" "$compositor"
    wait "$compositor" 2>/dev/null || true
    compositor=
  fi
}

failures=0
# server | signal | port trace (full: /dev/full, which cannot be written) | status
while IFS='|' read -r server signal traceTo want; do
  [[ " $servers " == *" $server "* ]] || continue
  if [ "$server" = wayland ] && ! command -v weston >/dev/null; then
    echo "$server, SIG$signal: skipped, no weston"
    continue
  fi
  out=$work/$server-$signal-$traceTo
  mkdir "$out"
  trace=$out/ports.txt
  [ "$traceTo" = full ] && trace=/dev/full
  [ -n "$xvfbPid" ] || startXvfb
  startRun "$server" "$out" "$trace"
  killed=$(nowMs)
  endServer "$server" "$signal"
  awaitRun
  verdict=ok
  $ended || verdict="still running $mostMs ms after the display server's end"
  if [ "$verdict" = ok ]; then
    if ((status != want)); then
      verdict="status $status, not $want"
    else
      fault=$(outputFault "$out" "$trace")
      [ -z "$fault" ] || verdict=$fault
    fi
  fi
  echo "$server display server ended by SIG$signal, trace to $traceTo: the run ended $took ms later, status $status: $verdict"
  if [ "$verdict" != ok ]; then
    failures=$((failures + 1))
    cat "$out/stderr"
  fi
done <<EOF
x11|KILL|file|$lostStatus
x11|TERM|file|$lostStatus
x11|KILL|full|74
wayland|KILL|file|$lostStatus
wayland|TERM|file|$lostStatus
EOF
# After the run: the X server goes away while a failure's final screen waits (--exit-wait). The
# run's own ending stands (the error trap, status 0, in the dump), its screen still reaches
# standard output, and the wait ends at once: nothing more is asked of the dead display.
if [[ " $servers " == *" x11 "* ]]; then
  out=$work/final-screen
  mkdir -p "$out" "$work/empty"
  # A game of no files but an empty MAINGAME.EXE fails on the error trap at once.
  : >"$work/empty/MAINGAME.EXE"
  [ -n "$xvfbPid" ] || startXvfb
  "$blimz" --game-dir "$work/empty" --sb=off --exit-wait 60 --dump-state "$out/dump.json" \
    >"$out/stdout" 2>"$out/stderr" &
  run=$!
  xdotool search --sync --name "Blimz Tobbles" >/dev/null
  sleep 2
  killed=$(nowMs)
  endServer x11 KILL
  awaitRun
  verdict=ok
  $ended || verdict="still waiting $mostMs ms after the display server's end"
  if [ "$verdict" = ok ]; then
    if ((status != 0)); then
      verdict="status $status, not 0"
    elif ! jq -e '.ending.how == "trap"' "$out/dump.json" >/dev/null 2>&1; then
      verdict="the dump is not whole or does not say trap"
    elif ! grep -q "Some Stupid Error" "$out/stdout"; then
      verdict="the final screen did not reach standard output"
    elif ! grep -q "display lost" "$out/stderr"; then
      verdict="standard error does not say the display was lost"
    fi
  fi
  echo "x11 display server ended by SIGKILL during the final screen's wait: the run ended $took ms later, status $status: $verdict"
  if [ "$verdict" != ok ]; then
    failures=$((failures + 1))
    cat "$out/stdout" "$out/stderr"
  fi
fi

# The run told to stop (SIGTERM) and its X server killed at once, a few times: the server goes
# away now during the run and now while the window closes, where SDL would wait for ever on
# the dead connection. Each run ends within seconds, with the signal's status or 69.
if [[ " $servers " == *" x11 "* ]]; then
  stuck=0
  for attempt in 1 2 3 4 5 6; do
    [ -n "$xvfbPid" ] || startXvfb
    "$blimz" --game-dir "$work/demo" -skip7 --max-seconds 60 --sb=off >/dev/null 2>&1 &
    run=$!
    xdotool search --sync --name "Blimz Tobbles" >/dev/null
    sleep 1
    kill -TERM "$run"
    sleep "0.0$attempt"
    endServer x11 KILL
    killed=$(nowMs)
    awaitRun
    $ended || stuck=$((stuck + 1))
    [ "$status" = 143 ] || [ "$status" = "$lostStatus" ] || [ "$status" = 137 ] || {
      echo "a stop and a lost display at once: status $status"
      failures=$((failures + 1))
    }
  done
  echo "a stop and a lost display at once, 6 times: $stuck still running $mostMs ms later"
  ((stuck == 0)) || failures=$((failures + 1))
fi
exit $((failures > 0))
