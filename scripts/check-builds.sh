#!/usr/bin/env bash
# The build matrix: the animation must compute the same bits whatever the build
# type, compiler or target. Its entries are the configure presets matrix-NAME of
# CMakePresets.json, and the kind of each (its vendor field, from the preset it
# inherits; scripts/presets.py) says what is built and how its golden runs run:
# native builds (GCC and clang, every build type) run faldune-sim's golden
# tests; cross builds run them under an emulator (qemu-user); Emscripten builds
# run faldune-sim in WebAssembly under node, and Windows builds faldune-sim.exe,
# built with the product's win32-thread compiler, under Wine, both against every
# recorded golden run. The "sanitizers" entry runs every native unit test,
# faldune-sim's golden runs included, under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test. The entries
# build in parallel under build/matrix/, each through scripts/build.sh.
# Exits non-zero if any build fails, any run differs or any sanitizer reports.
#
#   scripts/check-builds.sh [NAME...]    only the named builds (default: all)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t all < <(/usr/bin/python3 scripts/presets.py matrix)
names=("${@:-${all[@]}}")
matrix=build/matrix
mkdir -p "$matrix"

# kind, target and run (the command of its golden runs) of every entry asked for.
declare -A kinds targets runs
for name in "${names[@]}"; do
    entry=$(/usr/bin/python3 scripts/presets.py matrix-entry "$name") || exit 2
    eval "$entry"
    kinds[$name]=$kind targets[$name]=$target runs[$name]=${run[*]@Q}
done

# The Windows entries' golden runs share one Wine environment (the test run's, or one of our own).
for name in "${names[@]}"; do
    if [ "${kinds[$name]}" = windows ]; then
        source tests/harness/wine-env.sh
        wine_env_start || { echo "check-builds: no Wine environment" >&2; exit 1; }
        break
    fi
done

started=$SECONDS
declare -A pids
# The entries build side by side: together they take about the machine's cores,
# since each with all of them ran out of memory (the compiler was killed).
export FALDUNE_BUILD_JOBS=$(( $(nproc) / ${#names[@]} + 1 ))
for name in "${names[@]}"; do
    scripts/build.sh "matrix-$name" "${targets[$name]}" >"$matrix/$name.log" 2>&1 &
    pids[$name]=$!
done

status=0
declare -A built
for name in "${names[@]}"; do
    if wait "${pids[$name]}"; then
        built[$name]=1
    else
        echo "-- $name: build FAILED"
        tail -n 30 "$matrix/$name.log"
        status=1
    fi
done
echo "-- matrix built in $((SECONDS - started)) s"

for name in "${names[@]}"; do
    [ -n "${built[$name]:-}" ] || continue
    ran=$SECONDS
    if eval "${runs[$name]}" >>"$matrix/$name.log" 2>&1; then
        echo "-- $name: passed ($((SECONDS - ran)) s)"
    else
        echo "-- $name: FAILED (build/matrix/$name.log)"
        grep -E '^\[  FAILED|Failure|expected|runtime error|ERROR: AddressSanitizer|SUMMARY' "$matrix/$name.log" |
            head -n 30
        status=1
    fi
done
echo "-- matrix done in $((SECONDS - started)) s"
exit "$status"
