#!/usr/bin/env bash
# Makes an arm64 sysroot for the cross build from Debian's own arm64 packages, without
# installing anything on this machine: a private apt state for arm64 alone resolves what
# the libraries need, apt-get download fetches it, dpkg-deb -x unpacks it.
# Usage: arm64-sysroot.sh DIR        (the sysroot is DIR/root, its dpkg database DIR/dpkg;
#                                     DIR/packages.txt lists what it holds)
#        arm64-sysroot.sh --list DIR (only print the packages, one name=version a line)
set -euo pipefail
shopt -s nullglob
list_only=0
if [ "${1:-}" = --list ]; then list_only=1; shift; fi
dir=${1:?usage: $0 [--list] DIR}
# The libraries the program, the tools and the tests link; apt adds what they depend on.
wanted=(libsdl2-dev libadplug-dev libspeexdsp-dev libpng-dev zlib1g-dev libfreetype-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev)

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
state=$dir/apt
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$dir/debs"
touch "$state/status"
# The machine's sources, a state of our own that knows only arm64 and has nothing installed.
apt_options=(-o APT::Architecture=arm64 -o APT::Architectures::=arm64
  -o Dir::State="$state" -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status"
  -o Dir::Cache="$state/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root
  -o Acquire::Languages=none)

if [ ! -s "$state/updated" ] || [ -n "$(find "$state/updated" -mmin +1440)" ]; then
  apt-get "${apt_options[@]}" -qq update >&2
  date >"$state/updated"
fi
# What installing the wanted packages on an empty arm64 system would install: the closure.
closure=$(apt-get "${apt_options[@]}" -s -qq --no-install-recommends install "${wanted[@]}" |
  awk '/^Inst /{ v=$3; gsub(/[\[\]()]/, "", v); if ($3 ~ /^\[/) v=$4; gsub(/[()]/, "", v); print $2 "=" v }' | sort)
if [ "$list_only" = 1 ]; then printf '%s\n' "$closure"; exit 0; fi

if [ -f "$dir/packages.txt" ] && [ "$(cat "$dir/packages.txt")" = "$closure" ] && [ -d "$dir/root/usr" ]; then
  exit 0
fi
echo "arm64 sysroot: $(wc -l <<<"$closure") packages into $dir/root" >&2
(cd "$dir/debs" && apt-get "${apt_options[@]}" -qq download $closure >&2)
rm -rf "$dir/root"
mkdir -p "$dir/root"
for name in $closure; do
  package=${name%%=*} version=${name#*=}
  debs=("$dir/debs/${package}_"*_{arm64,all}.deb)
  deb=${debs[0]:-}
  [ -n "$deb" ] || { echo "arm64 sysroot: $package $version was not downloaded" >&2; exit 1; }
  dpkg-deb -x "$deb" "$dir/root"
done
# Absolute symbolic links (libfoo.so -> /lib/...) point into the sysroot, relative to it.
find "$dir/root" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfnr "$dir/root$target" "$link"
done
# A dpkg database of what was unpacked, its file lists under the sysroot's paths, for
# dpkg-shlibdeps to find which package each library comes from and its symbols files
# (DPKG_ADMINDIR=DIR/dpkg).
rm -rf "$dir/dpkg"
mkdir -p "$dir/dpkg/info" "$dir/dpkg/updates"
echo 1 >"$dir/dpkg/info/format"  # info files of Multi-Arch: same packages are NAME:ARCH.*
: >"$dir/dpkg/status"
control=$(mktemp -d)
for deb in "$dir"/debs/*.deb; do
  package=$(dpkg-deb -f "$deb" Package)
  info=$package
  [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] && info=$package:$(dpkg-deb -f "$deb" Architecture)
  { dpkg-deb -f "$deb"; echo "Status: install ok installed"; echo; } >>"$dir/dpkg/status"
  dpkg-deb -c "$deb" | awk -v root="$dir/root" \
    '{ p = $6; sub(/^\./, "", p); sub(/\/$/, "", p); print (p == "" ? root : root p) }' \
    >"$dir/dpkg/info/$info.list"
  rm -rf "${control:?}"/*
  dpkg-deb -e "$deb" "$control"
  for f in symbols shlibs; do
    [ ! -f "$control/$f" ] || cp "$control/$f" "$dir/dpkg/info/$info.$f"
  done
done
rm -rf "$control"
printf '%s\n' "$closure" >"$dir/packages.txt"
