#!/usr/bin/env bash
# The window's two threads under ThreadSanitizer: the window-thread tests, one window session
# with every host key, recorded, replayed and ended by SIGTERM, and the runs whose X server is
# killed mid-run, after the run, and at once with a SIGTERM (about 25 s). Any report fails.
# Builds only blimz and the thread tests, in build-tsan (TSAN_BUILD); the demo set is made by
# the normal build's blimztool.
# Usage: scripts/check-threads.sh [BLIMZTOOL]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD:-build-tsan}
tool=${1:-build/tools/blimztool}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLIMZ_SANITIZE=thread \
  -DBLIMZ_WERROR=ON -DBLIMZ_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target blimz blimz_thread_tests
export TSAN_OPTIONS="halt_on_error=1 exitcode=66${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
"$build"/blimz_thread_tests --gtest_filter='-Realtime*'
bash tests/host/window_hotkeys_session.sh "$build"/blimz "$tool"
bash tests/host/window_lost_display.sh "$build"/blimz "$tool" x11
echo "check-threads: no report from ThreadSanitizer"
