#!/usr/bin/env bash
# The primary's frames per second under Wine with one monitor and with two
# (Xvfb, Mesa), each frame of the primary followed by the other monitor's share.
# Each layout runs the saver frame of faldune_frame_rate at the default tube
# (90 x 90) and the largest (150 x 150); the layouts take turns, RUNS rounds,
# so that a change in the machine's load falls on all of them alike. Prints the
# median of each and its ratio to the one-monitor median. Builds what it needs.
#   bench/wine/monitors_frame_rate.sh [SECONDS [RUNS]]   (defaults 10 and 3)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
seconds=${1:-10}
runs=${2:-3}
[[ $seconds =~ ^[0-9]*\.?[0-9]+$ ]] || { echo "monitors_frame_rate: SECONDS must be a number, not '$seconds'" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "monitors_frame_rate: RUNS must be a whole number, not '$runs'" >&2; exit 2; }

scripts/install-deps.sh
scripts/build.sh windows faldune_frame_rate

# name | X screen | monitors (the primary first; none: the screen is the one monitor)
layouts=(
    "one 1024x768|1024x768|"
    "1024x768 + 800x600|1824x768|LEFT 1024/271x768/203+0+0 screen;RIGHT 800/211x600/158+1024+0 none"
    "1024x768 + 1024x768|2048x768|LEFT 1024/271x768/203+0+0 screen;RIGHT 1024/271x768/203+1024+0 none"
)
tubes=("default" "150 150 150 150 150 150")

# measure TUBE: one frame rate of the saver's frame.
measure() {
    local names=(Red Green Blue XRes YRes Colour) values k
    reg_delete_key "$FALDUNE_SETTINGS_KEY"
    if [ "$1" != default ]; then
        read -ra values <<<"$1"
        for k in 0 1 2 3 4 5; do reg_add "$FALDUNE_SETTINGS_KEY" "${names[k]}" REG_DWORD "${values[k]}"; done
    fi
    wine_run "$(awk -v s="$seconds" 'BEGIN { print s + 30 }')" "$FALDUNE_WIN_BUILD/bench/wine/faldune_frame_rate.exe" \
        saver "$seconds" || { cat "$FALDUNE_RUN_DIR/last-run.log" >&2; return 1; }
    tr -d '\r' <"$FALDUNE_RUN_DIR/last-run.log" | sed -n 's/^mode=.* fps=\([0-9.]*\).*$/\1/p'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$(nproc) cores, $runs rounds of $seconds s per layout and tube (median shown)"
declare -A rates=()  # "LAYOUT TUBE" -> one rate a line
for ((round = 0; round < runs; ++round)); do
    for l in "${!layouts[@]}"; do
        IFS='|' read -r name screen monitors <<<"${layouts[l]}"
        result=$(
            export FALDUNE_SCREEN=${screen}x24 FALDUNE_MONITORS="$monitors"
            source tests/harness/wine-env.sh
            wine_env_start >/dev/null
            for tube in "${tubes[@]}"; do measure "$tube"; done
        )
        mapfile -t measured <<<"$result"
        for t in "${!tubes[@]}"; do rates["$l $t"]+="${measured[t]}"$'\n'; done
    done
done
for l in "${!layouts[@]}"; do
    for t in "${!tubes[@]}"; do
        fps=$(printf '%s' "${rates["$l $t"]}" | median)
        one=$(printf '%s' "${rates["0 $t"]}" | median)
        awk -v n="${layouts[l]%%|*}" -v tube="${tubes[t]}" -v fps="$fps" -v one="$one" \
            'BEGIN { printf "%-22s tube=%-26s fps=%6.1f ratio=%.2f\n", n, "(" tube ")", fps, fps / one }'
    done
done
