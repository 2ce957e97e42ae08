#!/usr/bin/env bash
# Frames per second of the saver under Wine on a 1024x768 screen (Xvfb, Mesa),
# at the default tube (90 x 90) and the largest (150 x 150): the real saver
# frame, a loop that only clears and swaps, and the same frame with each strip
# sent through one glDrawArrays. Builds what it needs (the windows preset).
#   bench/wine/frame_rate.sh [SECONDS]     SECONDS per run (default 10; decimals allowed)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
seconds=${1:-10}
[[ $seconds =~ ^[0-9]*\.?[0-9]+$ ]] || { echo "frame_rate: SECONDS must be a number, not '$seconds'" >&2; exit 2; }

scripts/install-deps.sh
scripts/build.sh windows faldune_frame_rate
source tests/harness/wine-env.sh
wine_env_start
program="$FALDUNE_WIN_BUILD/bench/wine/faldune_frame_rate.exe"
key=$FALDUNE_SETTINGS_KEY
limit=$(awk -v s="$seconds" 'BEGIN { print s + 30 }')  # a run's warm-up and start-up, with room

set_tube() {  # six slider values, or "default"
    reg_delete_key "$key"
    [ "$1" = default ] && return 0
    local names=(Red Green Blue XRes YRes Colour) values=($1) k
    for k in 0 1 2 3 4 5; do reg_add "$key" "${names[k]}" REG_DWORD "${values[k]}"; done
}

echo "Xvfb ${FALDUNE_SCREEN:-1024x768x24}, $(nproc) cores, $seconds s per run after a warm-up of 1 s (or $seconds s if shorter)"
for tube in default "150 150 150 150 150 150"; do
    set_tube "$tube"
    for mode in saver clear arrays; do
        if wine_run "$limit" "$program" "$mode" "$seconds"; then
            grep -a '^mode=' "$FALDUNE_RUN_DIR/last-run.log" | tr -d '\r'
        else
            echo "mode=$mode tube=($tube) failed:"; cat "$FALDUNE_RUN_DIR/last-run.log"
        fi
    done
done
