#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own, or a header
# without its folder, or when the program (screen/ up to driver/) reaches into platform/
# other than through platform/platform.h (and the character table of platform/cp437.h).
# The order, lowest first, is the one docs/ARCHITECTURE.md draws.
set -euo pipefail
cd "$(dirname "$0")/../src"

layer() {
  case "$1" in
    common/*) echo 0 ;;
    platform/*) echo 1 ;;
    screen/intro.*) echo 6 ;;
    screen/*) echo 2 ;;
    fm/*) echo 3 ;;
    digital/*) echo 4 ;;
    keyboard/*) echo 5 ;;
    settings/*) echo 6 ;;
    driver/startup_screen.* | driver/launch_shutdown.*) echo 7 ;;
    screens/*) echo 8 ;;
    driver/*) echo 9 ;;
    host/* | main.cpp) echo 10 ;;
    *) echo none ;;
  esac
}

status=0
while IFS=: read -r file line text; do
  file=${file#./}
  header=$(sed 's/^#include "\(.*\)".*/\1/' <<<"$text")
  from=$(layer "$file")
  to=$(layer "$header")
  if [[ $from == none || $to == none ]]; then
    echo "src/$file:$line: $header: a file outside the layers (give its folder a place here)"
    status=1
  elif ((to > from)); then
    echo "src/$file:$line: $header is in a layer above this file's"
    status=1
  elif ((from >= 2 && from <= 9 && to == 1)) &&
    [[ $header != platform/platform.h && $header != platform/cp437.h ]]; then
    echo "src/$file:$line: $header: the program reaches the platform through platform/platform.h"
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' .)
exit $status
