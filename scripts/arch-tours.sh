#!/usr/bin/env bash
# Runs the canonical headless tours of tests/tours/ with two builds, this machine's and a cross
# build run under qemu, and checks that they agree: the demo sets blimztool mkdemo writes,
# and for each tour the exit status, standard output, state dump, port trace, OPL capture,
# screenshot and user.cfg byte for byte; the WAV captures byte for byte or within a bound.
# Usage: arch-tours.sh REFERENCE_BUILD OTHER_BUILD [WORK_DIR]
set -euo pipefail
reference=$1 other=$2
work=${3:-$other/tours}
source=$(cd "$(dirname "$0")/.." && pwd)
# What the WAV captures may differ by: a sample by one 16-bit step, one byte in a thousand at
# most. SpeexDSP's float resampler (the DSP's sample rate to the mix's 48 kHz) runs on SSE on
# x86-64 and on NEON on arm64, which round a few sums the other way.
max_sample_steps=1 max_bytes_per_thousand=1
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The demo sets: the same bytes, but for MAINGAME.EXE, each build's own stand-in program.
for build in "$reference" "$other"; do
  side=$work/$(basename "$build")
  "$build/tools/blimztool" mkdemo "$side/demo" >/dev/null
  cmp -s "$side/demo/MAINGAME.EXE" "$build/tools/maingame_standin" ||
    fail "$build: the demo set's MAINGAME.EXE is not that build's stand-in"
done
left=$work/$(basename "$reference") right=$work/$(basename "$other")
diff -r -q -x MAINGAME.EXE "$left/demo" "$right/demo" || fail "the demo sets differ"
echo "demo sets: $(find "$left/demo" -type f ! -name MAINGAME.EXE | wc -l) files the same"

# A tour from a fresh copy of the build's own demo set, with every output the host writes.
run_tour() {
  local build=$1 side=$2 tour=$3
  local out=$side/$tour
  mkdir -p "$out"
  cp -a "$side/demo" "$out/game"
  local status=0
  env -u BLASTER XDG_CONFIG_HOME=/nonexistent XDG_DATA_HOME=/nonexistent \
    "$build/blimz" --headless --game-dir "$out/game" --script "$source/tests/tours/$tour.txt" \
    --dump-state "$out/dump.json" --trace-ports "$out/ports.txt" --capture-audio "$out/audio.wav" \
    --capture-opl "$out/opl.dro" --screenshot "$out/screen.png" \
    >"$out/stdout.txt" 2>"$out/stderr.txt" </dev/null || status=$?
  echo "$status" >"$out/status"
  cp "$out/game/user.cfg" "$out/user.cfg" 2>/dev/null || : >"$out/user.cfg"
}

# The largest difference between two WAV files' samples, in 16-bit steps ("length" when the
# lengths differ).
wav_difference() {
  [ "$(soxi -s "$1")" = "$(soxi -s "$2")" ] || { echo length; return; }
  sox -m -v 1 "$1" -v -1 "$2" -n stat 2>&1 |
    awk '/^Maximum amplitude/{m=$3} /^Minimum amplitude/{n=-$3} END{v=m>n?m:n; printf "%d\n", v*32768+0.5}'
}

for script in "$source"/tests/tours/*.txt; do
  tour=$(basename "$script" .txt)
  run_tour "$reference" "$left" "$tour"
  run_tour "$other" "$right" "$tour"
  [ "$(cat "$left/$tour/status")" = 0 ] || fail "$tour: status $(cat "$left/$tour/status") on $reference: $(head -3 "$left/$tour/stderr.txt")"
  for f in status stdout.txt dump.json ports.txt opl.dro screen.png user.cfg; do
    cmp -s "$left/$tour/$f" "$right/$tour/$f" || fail "$tour: $f differs"
  done
  if cmp -s "$left/$tour/audio.wav" "$right/$tour/audio.wav"; then
    audio="audio.wav identical"
  else
    steps=$(wav_difference "$left/$tour/audio.wav" "$right/$tour/audio.wav")
    bytes=$(cmp -l "$left/$tour/audio.wav" "$right/$tour/audio.wav" | wc -l || true)
    size=$(stat -c %s "$left/$tour/audio.wav")
    audio="audio.wav: $bytes of $size bytes differ, by at most $steps step"
    [ "$steps" != length ] && [ "$steps" -le "$max_sample_steps" ] &&
      [ $((bytes * 1000)) -le $((size * max_bytes_per_thousand)) ] || fail "$tour: $audio"
  fi
  echo "$tour: $(wc -l <"$left/$tour/ports.txt") port accesses, $(stat -c %s "$left/$tour/opl.dro") DRO bytes; $audio"
done
[ "$failed" = 0 ] && echo "the tours agree"
exit "$failed"
