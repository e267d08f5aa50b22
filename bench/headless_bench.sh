#!/usr/bin/env bash
# Whole-program figures of a build, beside another build's when one is named: the headless
# main menu in realtime (CPU share, without and with sound), the benchmarks' tour in fast
# pacing (machine seconds per wall and per CPU second, without and with sound), ten minutes of
# the menu with sound, and the fsync calls of a tour. Medians of REPEAT runs (default 5).
# Usage: bench/headless_bench.sh BUILD_DIR [OTHER_BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repeat=${REPEAT:-5}
realtime_s=${REALTIME_SECONDS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1/tools/blimztool" mkdemo "$work/demo" >/dev/null
printf '1500 tap Space\n' >"$work/menu.txt"

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# One run's wall and CPU seconds, as "wall cpu".
timed() {
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" >/dev/null 2>&1 || true; } 2>"$work/time"
  awk '{print $1, $2 + $3}' "$work/time"
}

run() {  # BLIMZ ARGS...: the run's figures over $repeat runs, medians, as "wall cpu"
  local blimz=$1
  shift
  for _ in $(seq "$repeat"); do
    HOME=$work XDG_CONFIG_HOME=$work/config timed "$blimz" --headless --game-dir "$work/demo" "$@"
  done >"$work/runs"
  echo "$(cut -d' ' -f1 "$work/runs" | median) $(cut -d' ' -f2 "$work/runs" | median)"
}

tour_machine_s() {
  HOME=$work XDG_CONFIG_HOME=$work/config "$1" --headless --game-dir "$work/demo" \
    --script "$here/tour.txt" --dump-state "$work/tour.json" >/dev/null 2>&1 || true
  python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['machineTimeUs'] / 1e6)" "$work/tour.json"
}

figures() {  # BUILD: one column of the table
  local blimz=$1/blimz m
  m=$(tour_machine_s "$blimz")
  read -r w c < <(run "$blimz" --realtime --max-seconds "$realtime_s" --script "$work/menu.txt")
  printf '%.2f%%\n' "$(echo "100 * $c / $w" | bc -l)"
  read -r w c < <(run "$blimz" --realtime --max-seconds "$realtime_s" --script "$work/menu.txt" \
    --capture-audio "$work/menu.wav")
  printf '%.2f%%\n' "$(echo "100 * $c / $w" | bc -l)"
  read -r w c < <(run "$blimz" --script "$here/tour.txt")
  printf '%.0fx (%.0fx per CPU s)\n' "$(echo "$m / $w" | bc -l)" "$(echo "$m / $c" | bc -l)"
  read -r w c < <(run "$blimz" --script "$here/tour.txt" --capture-audio "$work/tour.wav")
  printf '%.0fx (%.0fx per CPU s)\n' "$(echo "$m / $w" | bc -l)" "$(echo "$m / $c" | bc -l)"
  read -r w c < <(run "$blimz" --max-seconds 600 --script "$work/menu.txt" --capture-audio "$work/long.wav")
  printf '%.2f s (%.2f CPU s)\n' "$w" "$c"
  HOME=$work XDG_CONFIG_HOME=$work/config strace -f -qq -e trace=fsync,fdatasync -o "$work/syncs" \
    "$blimz" --headless --game-dir "$work/demo" --script "$here/tour.txt" >/dev/null 2>&1 || true
  echo "$(grep -c 'sync(' "$work/syncs" || true)"
}

labels=("headless menu, realtime, CPU share" "headless menu with sound, CPU share"
  "fast tour (machine s per wall s)" "fast tour with sound" "600 s of menu with sound, fast"
  "fsyncs per tour (no launch)")
mapfile -t this < <(figures "$1")
other=()
[ $# -ge 2 ] && mapfile -t other < <(figures "$2")
echo "| figure | $1 |${2:+ $2 |}"
echo "|---|---|${2:+---|}"
for i in "${!labels[@]}"; do
  echo "| ${labels[$i]} | ${this[$i]} |${2:+ ${other[$i]:-} |}"
done
