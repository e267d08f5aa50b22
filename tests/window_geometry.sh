# shellcheck shell=bash
# Sourced by the window shell tests that look at the window itself: its place and size as the X
# server has them, a wait for one, and Alt+Enter. They use the test's $window and, on failure,
# show the run's $work/err.txt.

# The window's client area as "X,Y WxH".
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}'
}

# Waits (up to 10 s) for the window to take a geometry; ends the test with status 1 if it never does.
expect() {
  local want=$1 what=$2 got=
  for _ in $(seq 100); do
    got=$(geometry)
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  echo "$what: the window is $got, not $want"
  cat "$work/err.txt"
  exit 1
}

# Alt+Enter, held as a player holds it (the hotkey acts on the press, once).
altEnter() {
  xdotool windowfocus --sync "$window"
  xdotool keydown alt
  sleep 0.1
  xdotool key Return
  sleep 0.1
  xdotool keyup alt
}
