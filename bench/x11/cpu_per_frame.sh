#!/usr/bin/env bash
# CPU time per frame of two builds of the X11 front end at the default pace, in
# its own 1024x768 window on one Xvfb (Mesa llvmpipe): the frame-rate program's
# "paced" mode, user + system time of every thread over SECONDS after a second
# of warm-up. The two take turns for ROUNDS rounds; each one's median counts.
# Not part of the test command. Build each version's faldune_frame_rate_x11
# (build/native/bench/x11/) and copy it aside first:
#   bench/x11/cpu_per_frame.sh BEFORE_PROGRAM AFTER_PROGRAM [SECONDS [ROUNDS]]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
[ $# -ge 2 ] || { sed -n '2,9p' "$0"; exit 2; }
before=$(realpath "$1") after=$(realpath "$2")
seconds=${3:-20}
rounds=${4:-3}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
(
    export FALDUNE_X11_BIN="$after"
    source tests/harness/x11_harness.sh
    x11_start 1024x768x24
    echo "== CPU per frame at the default pace: Xvfb 1024x768x24, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)," \
         "$rounds rounds of $seconds s each"
    declare -A cpu=()
    for round in $(seq 1 "$rounds"); do
        for build in before after; do
            program=$before
            [ "$build" = after ] && program=$after
            line=$("$program" paced "$seconds")
            echo "round $round $build $line"
            cpu[$build]+="$(sed 's/.*cpu_ms\/frame=\([0-9.]*\).*/\1/' <<<"$line") "
        done
    done
    b=$(tr ' ' '\n' <<<"${cpu[before]}" | sed '/^$/d' | median)
    a=$(tr ' ' '\n' <<<"${cpu[after]}" | sed '/^$/d' | median)
    awk -v b="$b" -v a="$a" 'BEGIN { printf "median cpu ms/frame: before=%s after=%s after/before=%.3f\n", b, a, a / b }'
)
