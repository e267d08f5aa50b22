#!/usr/bin/env bash
# Makes the .deb of a build, installs it into a scratch root with dpkg --root and checks
# what a player gets: blimz --help and --version, a headless run on a demo set that the
# installed blimztool makes (the stand-in started at the end), the manual pages through
# man -l, valid desktop and AppStream files, no lintian error; then removes the package
# and checks that nothing of it is left. Then the tarball, run from where it is unpacked.
# Usage: package_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
for p in cpack dpkg dpkg-deb man appstreamcli desktop-file-validate lintian; do
  command -v "$p" >/dev/null || { echo "no $p"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$source/tests/isolate_home.sh" "$scratch/home"
. "$build/package.env"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$scratch/out/blimz_${version}_${arch}.deb
[ -f "$deb" ] || { echo "FAIL: no $deb"; exit 1; }
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || true
grep '^E:' "$scratch/lintian.txt" && fail "lintian reports errors"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0 (>=' || fail "the package does not depend on SDL2"

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --log="$scratch/dpkg.log" --force-not-root "$@"; }
# The scratch root has none of the libraries: the installed programs use this machine's.
dpkg_root --force-depends -i "$deb" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }

usr=$root/usr
"$usr/bin/blimz" --help >"$scratch/help.txt" || fail "blimz --help fails"
grep -q 'man 6 blimz' "$scratch/help.txt" || fail "blimz --help says nothing of its manual page"
[ "$("$usr/bin/blimz" --version)" = "blimz $version" ] || fail "blimz --version is not blimz $version"
"$usr/bin/blimztool" mkdemo "$scratch/demo" >/dev/null || fail "the installed blimztool cannot make a demo set"
cmp -s "$scratch/demo/MAINGAME.EXE" "$usr/libexec/blimz/maingame_standin" ||
  fail "the demo set's MAINGAME.EXE is not the installed stand-in"
status=0
"$usr/bin/blimz" --headless --game-dir "$scratch/demo" --script "$source/tests/tours/launch.txt" \
  >"$scratch/run.txt" 2>&1 </dev/null || status=$?
[ "$status" = 0 ] || fail "the installed blimz ends with status $status: $(head -3 "$scratch/run.txt")"
grep -q 'MAINGAME stand-in' "$scratch/run.txt" || fail "PLAY GAME did not start the stand-in"

for page in man6/blimz.6.gz man1/blimztool.1.gz; do
  text=$(MANWIDTH=80 man --warnings -l -P cat "$usr/share/man/$page" 2>"$scratch/man.err") ||
    fail "man -l $page fails"
  [ -s "$scratch/man.err" ] && fail "man -l $page warns: $(head -3 "$scratch/man.err")"
  grep -q "$version" <<<"$text" || fail "$page does not name version $version"
done
desktop-file-validate "$usr/share/applications/blimz.desktop" || fail "the desktop entry is not valid"
for metainfo in "$usr"/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.txt" ||
    { cat "$scratch/appstream.txt"; fail "$(basename "$metainfo") is not valid"; }
done

dpkg_root -P blimz >"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log"; fail "removing fails"; }
left=$(find "$root" -mindepth 1 ! -path "$root/var" ! -path "$root/var/lib" ! -path "$root/var/lib/dpkg" \
  ! -path "$root/var/lib/dpkg/*")
[ -z "$left" ] || fail "left after removal: $left"

# The tarball, unpacked under another name: its programs find what they bring beside them.
tarball=$(bash "$source/scripts/make-tarball.sh" "$build" "$scratch/out")
mkdir -p "$scratch/unpacked"
tar -xzf "$tarball" -C "$scratch/unpacked"
mv "$scratch/unpacked/blimz-$version-linux-$arch" "$scratch/unpacked/moved"
moved=$scratch/unpacked/moved
grep -q 'libsdl2-2.0-0' "$moved/README" || fail "the tarball's README names no libraries"
[ "$("$moved/bin/blimz" --version)" = "blimz $version" ] || fail "the tarball's blimz --version"
"$moved/bin/blimztool" mkdemo "$scratch/demo2" >/dev/null || fail "the tarball's blimztool cannot make a demo set"
cmp -s "$scratch/demo2/MAINGAME.EXE" "$moved/libexec/blimz/maingame_standin" ||
  fail "the tarball's blimztool did not take the stand-in beside it"
status=0
"$moved/bin/blimz" --headless --game-dir "$scratch/demo2" --script "$source/tests/tours/launch.txt" \
  >"$scratch/run2.txt" 2>&1 </dev/null || status=$?
[ "$status" = 0 ] && grep -q 'MAINGAME stand-in' "$scratch/run2.txt" ||
  fail "the tarball's blimz did not run to the stand-in (status $status)"

[ "$failed" = 0 ] && echo "the package installs, runs and removes cleanly; the tarball runs where it is unpacked"
exit "$failed"
