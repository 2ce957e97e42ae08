#!/usr/bin/env bash
# The test command: installs what is missing, builds the four builds of
# CMakePresets.json (native; windows, the product; windows-tests, the GoogleTest
# Win32 program; web, the page), runs the native unit tests, the web page's tests
# in headless Chromium, then the Win32 tests under Wine in
# one harness environment (own Xvfb display and prefix) and the end-to-end
# scripts beside them, each of which makes an environment of its own; then the
# build matrix and the fuzzers, and beside them every developer command of the
# README, twice. Exits non-zero if anything fails, and if any process that it
# started is still running at its end (it then ends those).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Everything this run starts carries the mark in its environment (harness_mark).
export FALDUNE_TEST_RUN="$$.${EPOCHREALTIME/[.,]/}"

scripts/install-deps.sh
jobs=$(nproc)

presets=(native windows windows-tests web)
scripts/configure.sh "${presets[@]}"
for preset in "${presets[@]}"; do cmake --build --preset "$preset" -j"$jobs"; done

status=0
echo "== native tests"
ctest --preset native -j"$jobs" || status=1

# The web page in headless Chromium, Firefox and WebKitGTK; its replay picture is compared
# with the native X11 front end's and, in the other engines, with Chromium's.
echo "== web page in Chromium, Firefox and WebKitGTK"
ctest --preset web -j"$jobs" || status=1

source tests/harness/wine-env.sh
wine_env_start
echo "== Win32 tests under Wine (display $DISPLAY)"
ctest --preset windows-tests -j"$jobs" || status=1
echo "== Windows build and end-to-end tests under Wine"
ctest --preset windows -j"$jobs" || status=1
echo "== build matrix, sanitizers and fuzzers; beside them, the developer commands"
tests/commands/dev_commands_test.sh >build/dev_commands.log 2>&1 &
commands=$!
scripts/check-builds.sh || status=1; scripts/fuzz.sh 15 || status=1
if wait "$commands"; then
    echo "-- developer commands: $(grep -cE '^(\[[a-z-]+\] )?PASS' build/dev_commands.log) checks passed (build/dev_commands.log)"
else
    grep -vE '^(\[[a-z-]+\] )?PASS' build/dev_commands.log; echo "-- developer commands: FAILED"; status=1
fi

echo "== processes left behind"
wine_env_stop
none_left() { [ -z "$(harness_survivors "FALDUNE_TEST_RUN=$FALDUNE_TEST_RUN")" ]; }
if wait_until 15 none_left; then
    echo "-- none"
else
    echo "-- FAILED: these processes of this run are still running; ending them:"
    harness_survivors "FALDUNE_TEST_RUN=$FALDUNE_TEST_RUN" | sed 's/^/   /'
    for pid in $(harness_survivors "FALDUNE_TEST_RUN=$FALDUNE_TEST_RUN" | cut -d' ' -f1); do harness_end_process "$pid" TERM; done
    status=1
fi

[ "$status" = 0 ] && echo "== all tests passed" || echo "== some tests FAILED"
exit "$status"
