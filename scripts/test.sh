#!/usr/bin/env bash
# The test command: installs what is missing, builds the four builds of
# CMakePresets.json (native; windows, the product; windows-tests, the GoogleTest
# Win32 program; web, the page), runs the native unit tests, the web page's tests
# in headless Chromium, then the Win32 tests under Wine in
# one harness environment (own Xvfb display and prefix) and the end-to-end
# scripts beside them, each of which makes an environment of its own; then the
# build matrix and the fuzzers, and beside them every developer command of the
# README, twice. Prints each layer's time and the total. Exits non-zero if
# anything fails, if any process that it started is still running at its end
# (it then ends those), and if any X server it started left its lock or socket
# behind (cleared then).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Everything this run starts carries the mark in its environment (harness_mark).
export FALDUNE_TEST_RUN="$$.${EPOCHREALTIME/[.,]/}"

# Each layer's time, printed as it ends, and all of them with the total at the end.
times=()
run_started=$SECONDS
layer_started=$SECONDS
layer() {  # NAME: the layer that just ended
    local took=$((SECONDS - layer_started))
    times+=("$(printf '%4d s  %s' "$took" "$1")")
    echo "-- $1: $took s"
    layer_started=$SECONDS
}

scripts/install-deps.sh
jobs=$(nproc)
layer "dependencies"

presets=(native windows windows-tests web)
for preset in "${presets[@]}"; do scripts/build.sh "$preset"; done
layer "the four builds"

status=0
echo "== native tests"
ctest --preset native -j"$jobs" || status=1
layer "native tests"

# The web page in headless Chromium, Firefox and WebKitGTK; its replay picture is compared
# with the native X11 front end's and, in the other engines, with Chromium's.
echo "== web page in Chromium, Firefox and WebKitGTK"
ctest --preset web -j"$jobs" || status=1
layer "web page"

source tests/harness/wine-env.sh
wine_env_start
echo "== Win32 tests under Wine (display $DISPLAY)"
ctest --preset windows-tests -j"$jobs" || status=1
layer "Win32 tests under Wine"
echo "== Windows build and end-to-end tests under Wine"
ctest --preset windows -j"$jobs" || status=1
layer "end-to-end tests under Wine"
echo "== build matrix, sanitizers and fuzzers; beside them, the developer commands"
tests/commands/dev_commands_test.sh >build/dev_commands.log 2>&1 &
commands=$!
scripts/check-builds.sh || status=1
layer "build matrix and sanitizers"
scripts/fuzz.sh 15 || status=1
layer "fuzzers"
if wait "$commands"; then
    echo "-- developer commands: $(grep -cE '^(\[[a-z-]+\] )?PASS' build/dev_commands.log) checks passed (build/dev_commands.log)"
else
    grep -vE '^(\[[a-z-]+\] )?PASS' build/dev_commands.log; echo "-- developer commands: FAILED"; status=1
fi
layer "developer commands (beside the matrix and fuzzers; after them)"

echo "== processes and displays left behind"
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
# Every X server this run started must have taken its lock and socket with it.
if left=$(/usr/bin/python3 tests/harness/xdisplays.py left "$FALDUNE_TEST_RUN"); then
    echo "-- no display left behind"
else
    echo "-- FAILED: these displays of this run left their lock or socket behind (now cleared):"
    sed 's/^/   /' <<<"$left"
    status=1
fi

echo "== times"
printf '%s\n' "${times[@]}"
printf '%4d s  in all\n' "$((SECONDS - run_started))"
[ "$status" = 0 ] && echo "== all tests passed" || echo "== some tests FAILED"
exit "$status"
