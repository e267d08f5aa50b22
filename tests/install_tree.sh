#!/usr/bin/env bash
# Installs the build into a staging folder and checks the tree: the programs, the manual
# pages (rendered by groff without a warning, naming every option), the desktop entry
# (valid), the icon in the theme's sizes, the demo set and the README; the installed programs
# work, and blimz started as from the desktop plays the demo set.
# Usage: install_tree.sh BUILD_DIR SOURCE_DIR [STAGED]
#   STAGED: a tree already installed with DESTDIR=STAGED and the prefix /usr (by make
#   install), checked instead of a fresh install of BUILD_DIR.
set -euo pipefail
build=$1 source=$2 staged=${3:-}
for p in groff desktop-file-validate; do command -v "$p" >/dev/null || { echo "no $p"; exit 77; }; done
stage=$(mktemp -d)
. "$(dirname "$0")/isolate_home.sh" "$stage/home"
trap 'rm -rf "$stage"' EXIT
if [ -n "$staged" ]; then
  root=$(cd "$staged" && pwd)/usr
else
  DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
  root=$stage/usr
fi
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for f in bin/blimz bin/blimztool libexec/blimz/maingame_standin; do
  [ -x "$root/$f" ] || fail "$f is not an installed program"
done
for f in share/man/man6/blimz.6 share/man/man1/blimztool.1 share/applications/blimz.desktop \
         share/doc/blimz/README.md; do
  [ -s "$root/$f" ] || fail "$f is missing"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/blimz.png
  [ -s "$icon" ] || { fail "no ${size}x${size} icon"; continue; }
  # The PNG header gives the width and height as big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

desktop-file-validate "$root/share/applications/blimz.desktop" || fail "the desktop entry is not valid"
grep -q '^Exec=blimz$' "$root/share/applications/blimz.desktop" || fail "the desktop entry starts something else"
grep -q '^Icon=blimz$' "$root/share/applications/blimz.desktop" || fail "the desktop entry has another icon"

for page in share/man/man6/blimz.6 share/man/man1/blimztool.1; do
  warnings=$(groff -man -ww -Tutf8 "$root/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  grep -q '@PROJECT_VERSION@' "$root/$page" && fail "$page has no version"
done
# Every host option is in the manual page, and so are the sections a reader looks for.
page=$root/share/man/man6/blimz.6
for option in $("$root/bin/blimz" --print-config --game-dir "$stage" | sed 's/^# //' | awk '{print $1}') \
  config help version print-config; do
  grep -q -- "\\\\-\\\\-${option//-/\\\\-}\\b" "$page" || fail "blimz(6) does not describe --$option"
done
for section in SYNOPSIS OPTIONS CONFIGURATION FILES "EXIT STATUS" EXAMPLES PLAYING; do
  grep -q "^\.SH \"*$section" "$page" || fail "blimz(6) has no $section section"
done
help=$("$root/bin/blimz" --help)
grep -q 'man 6 blimz' <<<"$help" || fail "--help does not point to the manual page"

# The installed blimztool makes a demo set, its stand-in found in libexec.
"$root/bin/blimztool" mkdemo "$stage/demo" >/dev/null || fail "the installed blimztool cannot make the demo set"
[ -x "$stage/demo/MAINGAME.EXE" ] || fail "the demo set has no MAINGAME.EXE"
cmp -s "$stage/demo/MAINGAME.EXE" "$root/libexec/blimz/maingame_standin" || fail "MAINGAME.EXE is not the stand-in"
cmp -s "$root/share/doc/blimz/README.md" "$source/README.md" || fail "the README is not the source's"

# The demo data set, complete, with its stand-in; the installed blimz, started with an empty
# HOME in an empty folder, plays a copy of it to the main menu (the title picture's palette,
# as a run on a fresh set shows it).
set_dir=$root/share/blimz/demo
for f in demo-set.txt user.cfg graphics/blimztit.bin graphics/blimztit.pal sound/instrmnt.dat \
         data/errs.txt data/keyb.prg data/scroll.txt; do
  [ -s "$set_dir/$f" ] || fail "the installed demo set has no $f"
done
[ -x "$set_dir/MAINGAME.EXE" ] || fail "the installed demo set's MAINGAME.EXE is not a program"
mkdir -p "$stage/home" "$stage/here"
printf '500 tap Space\n2500 tap Space\n8000 end\n' >"$stage/menu.txt"
(cd "$stage/here" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u DISPLAY HOME="$stage/home" \
  "$root/bin/blimz" --headless --script "$stage/menu.txt" --dump-state "$stage/desktop.json" \
  2>"$stage/desktop.err") || fail "the installed blimz in an empty folder: status $? ($(cat "$stage/desktop.err"))"
grep -q 'demo data set' "$stage/desktop.err" || fail "the desktop start does not say it plays the demo set"
[ -f "$stage/home/.local/share/blimz/demo/demo-set.txt" ] || fail "the demo set was not copied to ~/.local/share"
copied=$stage/home/.local/share/blimz/demo/MAINGAME.EXE
[ -f "$copied" ] && [ ! -L "$copied" ] && [ -x "$copied" ] || fail "the copy's MAINGAME.EXE is not the program itself"
"$root/bin/blimz" --headless --game-dir "$stage/demo" --script "$stage/menu.txt" \
  --dump-state "$stage/fresh.json" 2>/dev/null || fail "the installed blimz on a fresh demo set failed"
cmp -s "$stage/desktop.json" "$stage/fresh.json" || fail "the desktop start does not reach the demo set's main menu"
palette=$(od -An -tu1 -v "$set_dir/graphics/blimztit.pal" | tr -s ' \n' ',' | sed 's/^,//; s/,$//')
tr -d ' \n' <"$stage/desktop.json" | grep -q '"mode":"Graphics320x200"' || fail "the desktop start shows no menu picture"
tr -d ' \n[]' <"$stage/desktop.json" | grep -q "\"palette\":$palette" || fail "the desktop start does not show the title palette"
[ -z "$(ls -A "$stage/here")" ] || fail "the desktop start wrote into the folder it was started in"

[ "$failed" = 0 ] && echo "install tree complete"
exit "$failed"
