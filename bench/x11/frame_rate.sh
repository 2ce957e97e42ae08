#!/usr/bin/env bash
# Frames per second of the X11 front end and of the Windows build under Wine, in
# one run, on 1024x768 screens (Xvfb, Mesa llvmpipe), at the default tube
# (90 x 90) and the largest (150 x 150). Natively: the program's immediate mode
# with --delay 0, the same frame from a display list, a clear-and-swap floor,
# and immediate mode with glibc's default heap thresholds. Checks that immediate
# mode reaches at least 85% of the display list's rate. Not part of the test
# command; run it after building both builds:  bench/x11/frame_rate.sh [SECONDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
seconds=${1:-10}
program="$PWD/build/native/bench/x11/faldune_frame_rate_x11"
[ -x "$program" ] || { echo "build the native build first (missing $program)"; exit 1; }

status=0
(
    export FALDUNE_X11_BIN="$program"
    source x11/tests/x11_harness.sh
    x11_start 1024x768x24
    echo "== native X11 front end: Xvfb 1024x768x24, $(nproc) cores, $seconds s per run after 1 s of warm-up"
    for tube in default "--red 150 --green 150 --blue 150 --x-res 150 --y-res 150 --colour 150"; do
        declare -A fps=()
        for mode in immediate list clear immediate-untuned; do
            # shellcheck disable=SC2086
            line=$("$program" "$mode" "$seconds" $([ "$tube" = default ] || echo "$tube"))
            echo "$line"
            fps[$mode]=$(sed 's/.*fps=//' <<<"$line")
        done
        ratio=$(awk -v a="${fps[immediate]}" -v b="${fps[list]}" 'BEGIN { printf "%.2f", a / b }')
        gain=$(awk -v a="${fps[immediate]}" -v b="${fps[immediate-untuned]}" 'BEGIN { printf "%.2f", a / b }')
        verdict=$(awk -v r="$ratio" 'BEGIN { print (r >= 0.85 ? "ok" : "BELOW 0.85") }')
        echo "immediate/list=$ratio ($verdict) heap-tuning gain=${gain}x"
        [ "$verdict" = ok ] || exit 1
    done
) || status=1

echo "== Windows build under Wine (32-bit Mesa)"
bench/wine/frame_rate.sh "$seconds" || status=1
exit "$status"
