#!/usr/bin/env bash
# The primary's frames per second under Wine with one monitor and with two
# (Xvfb, Mesa): every frame of the primary paints the other monitor's tube too.
# Each layout runs the saver frame of faldune_frame_rate at the default tube
# (90 x 90) and the largest (150 x 150), RUNS times, and prints the median of
# each and its ratio to the one-monitor median. Builds what it needs.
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

# measure TUBE: RUNS frame rates of the saver's frame, one a line.
measure() {
    local names=(Red Green Blue XRes YRes Colour) values k run
    reg_delete_key "$FALDUNE_SETTINGS_KEY"
    if [ "$1" != default ]; then
        read -ra values <<<"$1"
        for k in 0 1 2 3 4 5; do reg_add "$FALDUNE_SETTINGS_KEY" "${names[k]}" REG_DWORD "${values[k]}"; done
    fi
    for ((run = 0; run < runs; ++run)); do
        wine_run "$(awk -v s="$seconds" 'BEGIN { print s + 30 }')" "$FALDUNE_WIN_BUILD/bench/wine/faldune_frame_rate.exe" \
            saver "$seconds" || { cat "$FALDUNE_RUN_DIR/last-run.log" >&2; return 1; }
        tr -d '\r' <"$FALDUNE_RUN_DIR/last-run.log" | sed -n 's/^mode=.* fps=//p'
    done
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$(nproc) cores, $runs runs of $seconds s per layout and tube (median shown)"
declare -A alone=()
for layout in "${layouts[@]}"; do
    IFS='|' read -r name screen monitors <<<"$layout"
    result=$(
        export FALDUNE_SCREEN=${screen}x24 FALDUNE_MONITORS="$monitors"
        source tests/harness/wine-env.sh
        wine_env_start >/dev/null
        for tube in "${tubes[@]}"; do echo "$(measure "$tube" | median)"; done
    )
    mapfile -t rates <<<"$result"
    for t in "${!tubes[@]}"; do
        [ -n "${alone[$t]:-}" ] || alone[$t]=${rates[t]}
        awk -v n="$name" -v tube="${tubes[t]}" -v fps="${rates[t]}" -v one="${alone[$t]}" \
            'BEGIN { printf "%-22s tube=%-26s fps=%6.1f ratio=%.2f\n", n, "(" tube ")", fps, fps / one }'
    done
done
