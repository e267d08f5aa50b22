#!/usr/bin/env bash
# The window's cost on the main menu under Xvfb: for each renderer and window size, the front
# end runs on the demo data set and we report its CPU seconds per wall second over a span of
# the menu and its peak resident memory; last, the floor of a bare SDL2 GL window
# (bench/floor/bare_gl_window.cpp: a 320x200 texture streamed and drawn 70 times a second).
#   bench/window_bench.sh [BUILD_DIR]
# Environment: BENCH_DISPLAY (default :99), BENCH_SECONDS (20), BENCH_RENDERERS
# ("auto gpu software"; "default" runs without --renderer), BENCH_AUDIO (SDL audio driver,
# default dummy, so the sound is made as on a host with a device).
set -euo pipefail
build="${1:-build}"
display="${BENCH_DISPLAY:-:99}"
seconds="${BENCH_SECONDS:-20}"
renderers="${BENCH_RENDERERS:-auto gpu software}"
audio="${BENCH_AUDIO:-dummy}"
settle_s=8  # the start-up screen's pause and the menu's loading
blimz="$build/blimz"
tool="$build/tools/blimztool"
[ -x "$blimz" ] && [ -x "$tool" ] || { echo "build $build first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$tool" mkdemo "$work/game" >/dev/null

Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

ticks_per_s="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # renderer, label, options...
  local renderer="$1" label="$2"
  shift 2
  local args=("$@")
  [ "$renderer" != default ] && args+=("--renderer=$renderer")
  local end_ms=$(( (settle_s + seconds) * 1000 + 1000 ))
  printf '%d end\n' "$end_ms" >"$work/script"
  # No intro: straight to the start-up screen (each run deletes the marker).
  printf 'skip' >"$work/game/verify.tmp"
  DISPLAY="$display" SDL_AUDIODRIVER="$audio" "$blimz" --game-dir "$work/game" --script "$work/script" \
    "${args[@]}" 2>"$work/stderr" &
  local pid=$!
  sleep "$settle_s"
  local c0 t0 c1 t1 hwm
  c0="$(cpu_ticks "$pid")"; t0="$(date +%s.%N)"
  sleep "$seconds"
  c1="$(cpu_ticks "$pid")"; t1="$(date +%s.%N)"
  hwm="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
  wait "$pid" || { echo "blimz failed:" >&2; cat "$work/stderr" >&2; }
  awk -v r="$renderer" -v l="$label" -v c="$((c1 - c0))" -v hz="$ticks_per_s" -v t0="$t0" -v t1="$t1" -v m="$hwm" \
    'BEGIN { printf "%-9s %-8s %8.3f %10.1f\n", r, l, c / hz / (t1 - t0), m / 1024 }'
}

floor="$work/bare_gl_window"
c++ -O2 -o "$floor" "$(dirname "$0")/floor/bare_gl_window.cpp" $(pkg-config --cflags --libs sdl2) ||
  floor=""

measure_floor() {  # width, height
  local end_s=$((settle_s + seconds + 1))
  DISPLAY="$display" "$floor" "$1" "$2" "$end_s" &
  local pid=$!
  sleep "$settle_s"
  local c0 t0 c1 t1 hwm
  c0="$(cpu_ticks "$pid")"; t0="$(date +%s.%N)"
  sleep "$seconds"
  c1="$(cpu_ticks "$pid")"; t1="$(date +%s.%N)"
  hwm="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
  wait "$pid" || true
  awk -v l="$1x$2" -v c="$((c1 - c0))" -v hz="$ticks_per_s" -v t0="$t0" -v t1="$t1" -v m="$hwm" \
    'BEGIN { printf "%-9s %-8s %8.3f %10.1f\n", "bare-gl", l, c / hz / (t1 - t0), m / 1024 }'
}

printf '%-9s %-8s %8s %10s\n' renderer window "cpu/wall" "peak MB"
for renderer in $renderers; do
  measure "$renderer" 640x400 --scale 2 --aspect=off
  measure "$renderer" 960x720 --scale 3
done
if [ -n "$floor" ]; then
  measure_floor 640 400
  measure_floor 960 720
fi
