#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, with AddressSanitizer
# and UndefinedBehaviorSanitizer over the code under test) in build/fuzz and runs
# each, all at once, for SECONDS (default 600), starting from the committed
# corpus in fuzz/corpus/NAME (and fuzz/NAME.dict where there is one). New
# inputs go to build/fuzz/corpus/NAME, so the committed corpus stays as it is;
# a crash leaves its input in build/fuzz/crashes/ and makes the script fail.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-600}
started=$SECONDS
build=build/fuzz  # the fuzz preset of CMakePresets.json

scripts/build.sh fuzz faldune_fuzzers >"$build.log" 2>&1 || { tail -n 30 "$build.log"; exit 1; }
mapfile -t targets <"$build/fuzz/targets.txt"  # fuzz/CMakeLists.txt's list

mkdir -p "$build/crashes"
declare -A pids
for name in "${targets[@]}"; do
    mkdir -p "$build/corpus/$name"
    dictionary=()
    [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
    "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dictionary[@]}" \
        -artifact_prefix="$build/crashes/$name-" "$build/corpus/$name" "fuzz/corpus/$name" \
        >"$build/$name.log" 2>&1 &
    pids[$name]=$!
done

status=0
for name in "${targets[@]}"; do
    if wait "${pids[$name]}"; then
        echo "-- fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" |
            grep -o '[0-9]*$') runs in ${seconds} s, no crash"
    else
        echo "-- fuzz $name: FAILED"
        grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$build/$name.log" | head -n 20
        status=1
    fi
done
echo "-- fuzzers done in $((SECONDS - started)) s"
exit "$status"
