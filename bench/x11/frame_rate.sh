#!/usr/bin/env bash
# Frames per second of the X11 front end and of the Windows build under Wine, in
# one run, on 1024x768 screens (Xvfb, Mesa llvmpipe), at the default tube
# (90 x 90) and the largest (150 x 150). Natively, in its own window with
# --delay 0 (surface 1024x738):
#   immediate          the program's frame, immediate mode as the core draws it
#   list               the same frame compiled into a display list and called
#   list-replay        the tube advanced as usual, drawn from the first frame's list
#   clear              clear and swap only, the floor of this OpenGL stack
#   immediate-untuned  immediate with glibc's default heap thresholds
# The modes take turns for ROUNDS rounds and each mode's median counts, so a
# busy machine slows them alike; the slowest round is shown beside it. Checks
# that immediate mode reaches at least FRAME_RATE_MIN_RATIO (default 0.85) of
# both display-list rates, the list compiled every frame and the list replayed.
# Builds what it needs (the native and windows presets).
#   bench/x11/frame_rate.sh [SECONDS [ROUNDS]]   (default 5 s, 3 rounds; decimals allowed)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
seconds=${1:-5}
rounds=${2:-3}
[[ $seconds =~ ^[0-9]*\.?[0-9]+$ ]] || { echo "frame_rate: SECONDS must be a number, not '$seconds'" >&2; exit 2; }
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "frame_rate: ROUNDS must be a whole number from 1, not '$rounds'" >&2; exit 2; }

scripts/install-deps.sh
scripts/build.sh native faldune_frame_rate_x11
program="$PWD/build/native/bench/x11/faldune_frame_rate_x11"
modes=(immediate list list-replay clear immediate-untuned)

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
reaches() { awk -v a="$1" -v b="$2" -v floor="$3" 'BEGIN { exit !(a >= floor * b) }'; }  # A >= FLOOR x B
min_ratio=${FRAME_RATE_MIN_RATIO:-0.85}

status=0
(
    export FALDUNE_X11_BIN="$program"
    source tests/harness/x11_harness.sh
    x11_start 1024x768x24
    echo "== native X11 front end: Xvfb 1024x768x24, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)," \
         "$rounds rounds of $seconds s per mode after a warm-up of 1 s (or $seconds s if shorter)"
    verdicts=ok
    for tube in default "--red 150 --green 150 --blue 150 --x-res 150 --y-res 150 --colour 150"; do
        declare -A runs=()
        for round in $(seq 1 "$rounds"); do
            for mode in "${modes[@]}"; do
                # shellcheck disable=SC2046,SC2086
                line=$("$program" "$mode" "$seconds" $([ "$tube" = default ] || echo "$tube"))
                echo "round $round $line"
                runs[$mode]+="$(sed 's/.* fps=\([0-9.]*\).*/\1/' <<<"$line") "
            done
        done
        declare -A fps=()
        summary="median fps:" slowest="slowest round:"
        for mode in "${modes[@]}"; do
            fps[$mode]=$(tr ' ' '\n' <<<"${runs[$mode]}" | sed '/^$/d' | median)
            summary+=" $mode=${fps[$mode]}"
            slowest+=" $mode=$(tr ' ' '\n' <<<"${runs[$mode]}" | sed '/^$/d' | sort -n | head -1)"
        done
        echo "$summary"
        echo "$slowest"
        verdict_line=""
        for reference in list list-replay; do
            r=$(ratio "${fps[immediate]}" "${fps[$reference]}")
            if reaches "${fps[immediate]}" "${fps[$reference]}" "$min_ratio"; then
                verdict_line+="immediate/$reference=$r (ok) "
            else
                verdict_line+="immediate/$reference=$r (BELOW $min_ratio) "
                verdicts=failed
            fi
        done
        echo "${verdict_line}heap-tuning gain=$(ratio "${fps[immediate]}" "${fps[immediate-untuned]}")x"
    done
    [ "$verdicts" = ok ]
) || status=1

echo "== Windows build under Wine (32-bit Mesa)"
bench/wine/frame_rate.sh "$seconds" || status=1
exit "$status"
