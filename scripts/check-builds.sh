#!/usr/bin/env bash
# The build matrix: the animation must compute the same bits whatever the build
# type, compiler or target. Builds faldune-sim with its golden tests in every
# native build below, faldune-sim in WebAssembly (Emscripten, run under node) in
# two build types, and the Windows build's golden tests in two build types,
# all in parallel under build/matrix/, then runs every recorded golden run in
# each (the Windows ones under Wine, through tests/harness/wine-exec.sh). Each
# entry NAME is the configure preset matrix-NAME of CMakePresets.json.
# Beside them, the "sanitizers" build runs every native unit test, faldune-sim's
# golden runs included, under AddressSanitizer and UndefinedBehaviorSanitizer,
# where any report fails the test.
# Exits non-zero if any build fails, any run differs or any sanitizer reports.
#
#   scripts/check-builds.sh [NAME...]    only the named builds (default: all)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The entries, each a configure preset matrix-NAME of CMakePresets.json.
all=(gcc-debug gcc-relwithdebinfo gcc-release gcc-minsizerel gcc-release-native clang-debug clang-release
     emscripten-debug emscripten-release windows-relwithdebinfo windows-release sanitizers)
names=("${@:-${all[@]}}")

matrix=build/matrix
mkdir -p "$matrix"
jobs=$(nproc)

# Configures and builds one entry; its output goes to build/matrix/NAME.log. A
# folder left by an older layout of the build is configured again from scratch.
build_one() {
    local name=$1 dir=$matrix/matrix-$1 target=faldune_golden_tests
    [[ $name == windows-* ]] && target=faldune_win32_golden_tests
    [[ $name == emscripten-* ]] && target=faldune-sim
    [ "$name" = sanitizers ] && target=faldune_native_tests
    { cmake --preset "matrix-$name" || cmake --preset "matrix-$name" --fresh; } &&
        cmake --build "$dir" -j"$jobs" --target "$target"
}

# Runs one entry's golden tests.
run_one() {
    local name=$1 dir=$matrix/matrix-$1
    if [[ $name == windows-* ]]; then
        tests/harness/wine-exec.sh "$dir/tests/win32/faldune_win32_golden_tests.exe"
    elif [[ $name == emscripten-* ]]; then
        # faldune-sim in WebAssembly under node, as the web page computes it.
        /usr/bin/python3 tests/structure/golden_runs.py tests/golden node "$dir/sim/faldune-sim.js"
    elif [ "$name" = sanitizers ]; then
        "$dir/tests/native/faldune_native_tests"
    else
        "$dir/tests/native/faldune_golden_tests"
    fi
}

started=$SECONDS
declare -A pids
for name in "${names[@]}"; do
    [[ " ${all[*]} " == *" $name "* ]] || { echo "check-builds: no build named '$name'" >&2; exit 2; }
    build_one "$name" >"$matrix/$name.log" 2>&1 &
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
    if run_one "$name" >>"$matrix/$name.log" 2>&1; then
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
