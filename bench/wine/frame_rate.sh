#!/usr/bin/env bash
# Frames per second of the saver under Wine on a 1024x768 screen (Xvfb, Mesa),
# at the default tube (90 x 90) and the largest (150 x 150): the real saver
# frame, a loop that only clears and swaps, and the same frame with each strip
# sent through one glDrawArrays. Not part of the test command; run it after
# building the Windows build:  bench/wine/frame_rate.sh [SECONDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
seconds=${1:-10}

source tests/harness/wine-env.sh
wine_env_start
program="$FALDUNE_WIN_BUILD/bench/wine/faldune_frame_rate.exe"
[ -f "$program" ] || { echo "build the Windows build first (missing $program)"; exit 1; }
key=$FALDUNE_SETTINGS_KEY

set_tube() {  # six slider values, or "default"
    reg_delete_key "$key"
    [ "$1" = default ] && return 0
    local names=(Red Green Blue XRes YRes Colour) values=($1) k
    for k in 0 1 2 3 4 5; do reg_add "$key" "${names[k]}" REG_DWORD "${values[k]}"; done
}

echo "Xvfb ${FALDUNE_SCREEN:-1024x768x24}, $(nproc) cores, $seconds s per run after 1 s of warm-up"
for tube in default "150 150 150 150 150 150"; do
    set_tube "$tube"
    for mode in saver clear arrays; do
        if wine_run $((seconds + 30)) "$program" "$mode" "$seconds"; then
            grep -a '^mode=' "$FALDUNE_RUN_DIR/last-run.log" | tr -d '\r'
        else
            echo "mode=$mode tube=($tube) failed:"; cat "$FALDUNE_RUN_DIR/last-run.log"
        fi
    done
done
