#!/usr/bin/env bash
# `make install` builds what it installs: in a build that `make run` could have left (here one
# whose installed files made at build time are gone: the programs, the icons, the demo set),
# `make install DESTDIR=...` rebuilds them and installs the whole tree, which
# tests/install_tree.sh then checks. Seconds on a built tree (the programs are linked again).
# Usage: check-make-install.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?the build folder}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -rf "$build/blimz" "$build/tools/blimztool" "$build/tools/maingame_standin" "$build/icons" \
  "$build/share/blimz/demo"
make install BUILD="$build" DESTDIR="$stage" PREFIX=/usr >/dev/null
bash tests/install_tree.sh "$build" "$PWD" "$stage"
