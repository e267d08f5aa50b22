#!/usr/bin/env bash
# Installs the Debian packages of one set, skipping what is present:
#   run   what building and running blimz and blimztool need (make run);
#   test  the run set and what the tests, benchmarks, clang builds and checks need (make test, CI);
#   arm64 Debian's cross toolchain and qemu for the arm64 build (make test-arm64); the arm64
#         libraries are not installed but unpacked into the build by scripts/arm64-sysroot.sh.
# The host option parser is our own table (host/run/host_options.cpp), so no option library is needed.
set -euo pipefail
set_name="${1:-run}"
run_packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libadplug-dev libspeexdsp-dev libpng-dev zlib1g-dev nlohmann-json3-dev
  console-data fonts-dejavu-core libfreetype-dev)
# xfonts-base: SDL draws its message boxes on X11 with the X core fonts, which the window
# tests' Xvfb has only with it. jq: the lost-display window test reads its dump as JSON.
# weston: the same test's Wayland compositor, nested in Xvfb, which it kills mid-run.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev sox xvfb xdotool time xfonts-base jq weston
  groff desktop-file-utils appstream lintian man-db
  clang clang-tidy clang-format)
arm64_packages=(crossbuild-essential-arm64 qemu-user qemu-user-binfmt)
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  arm64) packages=("${arm64_packages[@]}") ;;
  *) echo "usage: $0 [run|test|arm64]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo env DEBIAN_FRONTEND=noninteractive)
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# arm64 programs start through qemu by themselves (the tests start blimz, blimz starts
# MAINGAME.EXE): the kernel learns it from qemu-user-binfmt's entry, which systemd-binfmt
# would register at boot; without systemd (a container, CI) it is registered here.
binfmt=/proc/sys/fs/binfmt_misc
if [ "$set_name" = arm64 ] && [ ! -e $binfmt/qemu-aarch64 ]; then
  [ -e $binfmt/register ] || "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc $binfmt
  "${sudo_cmd[@]}" sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf > $binfmt/register"
fi
