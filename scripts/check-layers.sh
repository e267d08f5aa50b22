#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own, a header without
# its folder, a header by a relative path ("../"), or (below the layers that see the
# platform's inside) one of the platform's headers that it keeps to itself. The layers and
# their order are src/layers.txt's, the same table CMake builds them from. Indented and
# spaced includes ("  #include", "# include") count too.
set -euo pipefail
cd "$(dirname "$0")/../src"
set -f  # the globs of the table are patterns to match, not to expand here

names=() globs=() opens=() insideFrom=
while IFS= read -r line; do
  [[ $line =~ ^([a-z]+):\ ([^|]*)(\|\ *(open|inside):\ (.*))?$ ]] || continue
  names+=("${BASH_REMATCH[1]}")
  globs+=("${BASH_REMATCH[2]}")
  open=
  if [[ ${BASH_REMATCH[4]} == open ]]; then open=${BASH_REMATCH[5]}; fi
  opens+=("$open")
  if [[ ${BASH_REMATCH[4]} == inside && -z $insideFrom ]]; then insideFrom=$((${#names[@]} - 1)); fi
done <layers.txt

# The index of the layer a file belongs to, or "none": the first whose globs take it and
# whose "!" globs leave it in.
layer() {
  local i glob taken
  for i in "${!names[@]}"; do
    taken=0
    for glob in ${globs[$i]}; do
      if [[ $glob == !* ]]; then
        # shellcheck disable=SC2053
        [[ $1 == ${glob#!} ]] && taken=0 && break
      elif [[ $1 == $glob ]]; then
        taken=1
      fi
    done
    ((taken)) && echo "$i" && return
  done
  echo none
}

# Whether the layers above the platform's see this header of it.
isOpen() {
  local i open
  for i in "${!names[@]}"; do
    for open in ${opens[$i]}; do [[ ${1##*/} == "$open" ]] && return 0; done
  done
  [[ $1 == common/* ]]
}

status=0
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
while IFS=: read -r file line text; do
  file=${file#./}
  header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
  if [[ $header == *../* || $header == ./* ]]; then
    echo "src/$file:$line: $header: include by the path from src/, not a relative one"
    status=1
    continue
  fi
  from=$(layer "$file")
  to=$(layer "$header")
  if [[ $from == none || $to == none ]]; then
    echo "src/$file:$line: $header: a file outside the layers (give it a place in src/layers.txt)"
    status=1
  elif ((to > from)); then
    echo "src/$file:$line: $header is in a layer above this file's (${names[$to]} above ${names[$from]})"
    status=1
  elif ((to < from && to == 0 && from < insideFrom)) && ! isOpen "$header"; then
    echo "src/$file:$line: $header: the ${names[0]} keeps it to itself (src/layers.txt, open:)"
    status=1
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' "$include" .)
exit $status
