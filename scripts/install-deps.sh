#!/usr/bin/env bash
# Installs the Debian packages of one set, skipping what is present:
#   run   what building and running blimz and blimztool need (make run);
#   test  the run set and what the tests, benchmarks, clang builds and checks need (make test, CI).
# The host option parser is our own table (host/run/host_options.cpp), so no option library is needed.
set -euo pipefail
set_name="${1:-run}"
run_packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libadplug-dev libspeexdsp-dev libpng-dev zlib1g-dev nlohmann-json3-dev
  console-data fonts-dejavu-core libfreetype-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev sox xvfb xdotool
  groff desktop-file-utils
  clang clang-tidy clang-format)
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo env DEBIAN_FRONTEND=noninteractive)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
