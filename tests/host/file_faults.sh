#!/usr/bin/env bash
# Whole-program runs with each file of the demo set replaced in turn by something that is no
# file the program can read: a link loop, a dangling link, a FIFO, a folder, a 3 GB sparse
# file, an unreadable file and a link to /dev/zero. Each run of a short tour must end at
# once, with a documented status, at most one line on standard error, its dump written and
# its memory bounded; a file the tour reads must end it through the error trap.
# Usage: file_faults.sh BLIMZ BLIMZTOOL [JOBS]
set -euo pipefail
blimz=$1 tool=$2 jobs=${3:-6}
skip=77
command -v /usr/bin/time >/dev/null || { echo "no /usr/bin/time"; exit $skip; }
readonly seconds_allowed=10 rss_allowed_kb=$((100 * 1024))
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../isolate_home.sh" "$work/home"
"$tool" mkdemo "$work/demo" >/dev/null

# The intro until a key, the start-up screen, the name entry, then PLAY GAME: the launch.
cat >"$work/tour.txt" <<'TOUR'
1500 tap Space
2500 tap Space
3500 tap Down
5500 tap Down
7500 tap Down
9500 tap Space
10500 type ACE
11500 tap Enter
13500 tap Space
16000 end
TOUR
run_blimz() {  # DIR NAME: one run, its outputs beside the directory
  local dir=$1 out=$2
  local status=0
  timeout -k 1 "$seconds_allowed" /usr/bin/time -f "%e %M" -o "$out.rss" \
    "$blimz" --headless --game-dir "$dir" --script "$work/tour.txt" --dump-state "$out.json" \
    --max-seconds 60 >"$out.stdout" 2>"$out.stderr" </dev/null || status=$?
  echo "$status" >"$out.status"
}

# The DOS files the tour opens, as the clean run's diagnostics name them.
cp -al "$work/demo" "$work/clean"
"$blimz" --headless --verbose --game-dir "$work/clean" --script "$work/tour.txt" \
  --dump-state "$work/clean.json" >/dev/null 2>"$work/clean.log" </dev/null
grep -q '"how": *"launch"' "$work/clean.json" || { echo "the clean tour does not launch"; exit 1; }
sed -n 's/^blimz: open[A-Za-z]* //p' "$work/clean.log" | tr '\\' '/' | tr '[:upper:]' '[:lower:]' |
  sort -u >"$work/read.txt"
echo "maingame.exe" >>"$work/read.txt"

faults=(loop dangling fifo folder sparse unreadable devzero)
[ "$(id -u)" -eq 0 ] && faults=("${faults[@]/unreadable/}")  # root reads everything
put_fault() {  # PATH FAULT
  local path=$1 fault=$2
  rm -f "$path"
  case $fault in
    loop) ln -s "$(basename "$path")" "$path" ;;
    dangling) ln -s "nowhere/$(basename "$path")" "$path" ;;
    fifo) mkfifo "$path" ;;
    folder) mkdir "$path" ;;
    sparse) truncate -s 3G "$path" ;;
    unreadable) : >"$path" && chmod 000 "$path" ;;
    devzero) ln -s /dev/zero "$path" ;;
  esac
}

# Checks one finished case; prints what is wrong, nothing when all is well.
check_case() {  # FILE FAULT OUT
  local file=$1 fault=$2 out=$3
  local status how lines rss
  status=$(cat "$out.status")
  how=$(grep -o '"how": *"[a-z-]*"' "$out.json" 2>/dev/null | sed 's/.*"\([a-z-]*\)"$/\1/') || true
  lines=$(wc -l <"$out.stderr")
  rss=$(tail -1 "$out.rss" 2>/dev/null | cut -d" " -f2) || true; rss=${rss:-0}
  local what="$file as $fault:"
  case $status in
    0 | 1 | 2) ;;
    124 | 137) echo "$what did not end within $seconds_allowed s"; return ;;
    *) echo "$what status $status: $(head -c 300 "$out.stderr")"; return ;;
  esac
  [ "$lines" -le 1 ] || echo "$what $lines lines on standard error: $(head -c 300 "$out.stderr")"
  [ "$rss" -le "$rss_allowed_kb" ] || echo "$what $rss KiB resident"
  if [ "$status" -ne 2 ] && [ -z "$how" ]; then echo "$what no dump"; fi
  # A file the tour reads ends it through the trap; an intro frame only ends the counting.
  local name
  name=$(tr '[:upper:]' '[:lower:]' <<<"$file")
  if grep -qx "$name" "$work/read.txt" && [[ $name != intro/intro[0-9]* ]]; then
    case $how in
      trap | untrapped) [ "$lines" -eq 1 ] || echo "$what a failure without its line" ;;
      *) [ "$status" -eq 2 ] || echo "$what read by the tour, but the run ended as '$how'" ;;
    esac
  fi
}

mapfile -t files < <(cd "$work/demo" && find . -type f ! -name demo-set.txt | sed 's|^\./||' | sort)
n=0 running=0
for file in "${files[@]}"; do
  for fault in "${faults[@]}"; do
    [ -n "$fault" ] || continue
    n=$((n + 1))
    dir="$work/case$n" out="$work/out$n"
    cp -al "$work/demo" "$dir"
    put_fault "$dir/$file" "$fault"
    { run_blimz "$dir" "$out" && check_case "$file" "$fault" "$out" >"$out.problem"; } &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  done
done
wait
failures=$(cat "$work"/out*.problem | tee /dev/stderr | wc -l)
echo "$n fault runs over ${#files[@]} files, $failures failed"
[ "$failures" -eq 0 ]
