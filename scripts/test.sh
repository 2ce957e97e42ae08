#!/usr/bin/env bash
# The test command: installs what is missing, builds the native and the Windows
# build, runs the native unit tests, then the Win32 tests and the end-to-end
# scripts under Wine in one harness environment (own Xvfb display and prefix).
# Exits non-zero if anything fails; leaves no process of its own behind.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$jobs"
if [ -f build/win/CMakeCache.txt ]; then
    cmake -S . -B build/win >/dev/null
else
    cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
fi
cmake --build build/win -j"$jobs"

status=0
echo "== native tests"
ctest --test-dir build/native --output-on-failure -j"$jobs" || status=1

source tests/harness/wine-env.sh
wine_env_start
echo "== Windows tests under Wine (display $DISPLAY)"
ctest --test-dir build/win --output-on-failure -j"$jobs" || status=1
echo "== build matrix, sanitizers and fuzzers"; scripts/check-builds.sh || status=1; scripts/fuzz.sh 15 || status=1

[ "$status" = 0 ] && echo "== all tests passed" || echo "== some tests FAILED"
exit "$status"
