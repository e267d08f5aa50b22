# shellcheck shell=bash
# Sourced by the window shell tests with a folder of the test's own: starts a virtual X display
# on a free number of the server's own choosing (so parallel tests never meet), waits until it
# answers, exports DISPLAY (and SDL_AUDIODRIVER=dummy), and stops the server when the test exits.
# Source it after setting the test's own EXIT trap: the stop is put after it. startXvfb starts
# a fresh server (stopping the one before); xvfbPid is the running server's process.
xvfbFolder=${1:?the test folder for the display number}
xvfbPid=

# Stops the running server, if any; one that is gone already is no failure.
stopXvfb() {
  [ -n "$xvfbPid" ] || return 0
  kill "$xvfbPid" 2>/dev/null || true
  wait "$xvfbPid" 2>/dev/null || true
  xvfbPid=
}

# Starts a server and waits (up to 10 s) until it takes a request; a server that never does
# ends the test with status 1.
startXvfb() {
  stopXvfb
  local number=$xvfbFolder/xvfb-display
  : >"$number"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  xvfbPid=$!
  for _ in $(seq 100); do
    if [ -s "$number" ]; then
      DISPLAY=:$(head -1 "$number")
      export DISPLAY
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    fi
    kill -0 "$xvfbPid" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb did not answer within 10 s"
  exit 1
}

# Puts stopXvfb after whatever EXIT trap the test has set (which may stop a run first).
chainXvfbStop() {
  local previous words
  previous=$(trap -p EXIT)
  # trap -p prints: trap -- 'command' EXIT
  eval "words=(${previous:-trap -- '' EXIT})"
  # shellcheck disable=SC2064
  trap "${words[2]:+${words[2]}; }stopXvfb" EXIT
}

mkdir -p "$xvfbFolder"
chainXvfbStop
export SDL_AUDIODRIVER=dummy
startXvfb
