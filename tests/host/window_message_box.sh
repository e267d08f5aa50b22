#!/usr/bin/env bash
# Under a virtual X display, what a player started from the desktop must see comes up in a
# message box: a named folder that holds no game (then status 2), a PLAY GAME whose
# MAINGAME.EXE cannot be started (after the error screen), and the demo stand-in's list when
# its output reaches no terminal. Return dismisses each box and the program ends.
# Skipped without Xvfb, xdotool or the X core fonts SDL draws its boxes with.
# Usage: window_message_box.sh BLIMZ BLIMZTOOL
set -euo pipefail
blimz=$1 tool=$2
skip=77
for p in Xvfb xdotool; do command -v "$p" >/dev/null || { echo "no $p"; exit $skip; }; done
[ -d /usr/share/fonts/X11/misc ] || { echo "no X core fonts (xfonts-base)"; exit $skip; }
work=$(mktemp -d)
. "$(dirname "$0")/../isolate_home.sh" "$work/home"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../xvfb_display.sh" "$work"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

mkdir "$work/nogame" "$work/empty-path"
"$tool" mkdemo "$work/demo" >/dev/null
echo skip >"$work/demo/verify.tmp"
cp -r "$work/demo" "$work/dos"
printf 'MZ\220\0' >"$work/dos/MAINGAME.EXE"
printf '%s\n' "1500 press Space" "+150 release Space" >"$work/play.txt"

failures=0
# Waits up to 30 s for a window of that title while the program runs; Return dismisses it.
# Prints whether a box came up.
dismissBox() {
  local run=$1 title=$2 window
  for _ in $(seq 300); do
    # SDL's box is found by its class, not by a name search; its name is then compared.
    window=
    for id in $(xdotool search --class '' 2>/dev/null || true); do
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ] && window=$id && break
    done
    if [ -n "$window" ]; then
      sleep 0.3
      xdotool key --window "$window" Return 2>/dev/null || true
      echo shown
      return
    fi
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
  done
  echo "not shown"
}

check() {
  local name=$1 title=$2 want=$3 saying=$4
  shift 4
  "$@" >"$work/out.txt" 2>"$work/err.txt" &
  local run=$! got=0 box
  box=$(dismissBox "$run" "$title")
  # A run whose box never came must still end; it is stopped after the wait.
  [ "$box" = shown ] || kill "$run" 2>/dev/null || true
  wait "$run" || got=$?
  local verdict=ok
  [ "$box" = shown ] || verdict="no message box \"$title\""
  [ "$got" = "$want" ] || verdict="$verdict; status $got, not $want"
  grep -q -- "$saying" "$work/out.txt" "$work/err.txt" || verdict="$verdict; nothing says \"$saying\""
  echo "$name: $verdict"
  if [ "$verdict" != ok ]; then
    failures=$((failures + 1))
    cat "$work/out.txt" "$work/err.txt"
  fi
}

check "a named folder that holds no game" "Blimz Tobbles: no game to play" 2 "holds no game" \
  "$blimz" --game-dir "$work/nogame"
check "a DOS MAINGAME.EXE with no emulator" "Blimz Tobbles: the game cannot start" 0 "MAINGAME.EXE is a DOS program" \
  env PATH="$work/empty-path" "$blimz" --game-dir "$work/dos" --sb=off --exit-wait 0 \
  --script "$work/play.txt"
check "the stand-in's list with no terminal" "MAINGAME stand-in" 0 "handed over these settings" \
  bash -c 'cd "$1" && exec ./MAINGAME.EXE' - "$work/demo"
exit $((failures > 0))
