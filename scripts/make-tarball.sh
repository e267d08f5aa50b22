#!/usr/bin/env bash
# Makes the relocatable tarball blimz-VERSION-linux-ARCH.tar.gz of a build: the installed tree
# (bin/, libexec/, share/) under one folder with a README for players that names the system
# libraries, taken from the build's .deb (its dependencies come from dpkg-shlibdeps).
# Usage: make-tarball.sh BUILD_DIR OUT_DIR   (the .deb must be in OUT_DIR already)
set -euo pipefail
build=$(cd "$1" && pwd) out=$(cd "$2" && pwd)
. "$build/package.env"
name=blimz-$version-linux-$arch
deb=$out/blimz_${version}_${arch}.deb
[ -f "$deb" ] || { echo "make-tarball: no $deb (make package makes it first)" >&2; exit 1; }
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
# The libraries by their Debian package names; the fonts are read by blimztool mkdemo.
libraries=$(dpkg-deb -f "$deb" Depends | sed 's/ *([^)]*)//g; s/,//g')
sed "s|{libraries}|$libraries|" "$build/share/README.players.in" >"$stage/$name/README"
# The same bytes from the same tree: sorted names, one owner, the time of the version.
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@${SOURCE_DATE_EPOCH:-0}" \
  -C "$stage" -czf "$out/$name.tar.gz" "$name"
echo "$out/$name.tar.gz"
