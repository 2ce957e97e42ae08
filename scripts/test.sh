#!/usr/bin/env bash
# The test command: installs what is missing, builds the four builds of
# CMakePresets.json (native; windows, the product; windows-tests, the GoogleTest
# Win32 program; web, the page), runs the native unit tests, the web page's tests
# in headless Chromium, then the Win32 tests under Wine in
# one harness environment (own Xvfb display and prefix) and the end-to-end
# scripts beside them, each of which makes an environment of its own.
# Exits non-zero if anything fails; leaves no process of its own behind.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
jobs=$(nproc)

presets=(native windows windows-tests web)
scripts/configure.sh "${presets[@]}"
for preset in "${presets[@]}"; do cmake --build --preset "$preset" -j"$jobs"; done

status=0
echo "== native tests"
ctest --preset native -j"$jobs" || status=1

# The web page in headless Chromium; its replay picture is compared with the native X11 front end's.
echo "== web page in headless Chromium"
ctest --preset web -j"$jobs" || status=1

source tests/harness/wine-env.sh
wine_env_start
echo "== Win32 tests under Wine (display $DISPLAY)"
ctest --preset windows-tests -j"$jobs" || status=1
echo "== Windows build and end-to-end tests under Wine"
ctest --preset windows -j"$jobs" || status=1
echo "== build matrix, sanitizers and fuzzers"; scripts/check-builds.sh || status=1; scripts/fuzz.sh 15 || status=1

[ "$status" = 0 ] && echo "== all tests passed" || echo "== some tests FAILED"
exit "$status"
