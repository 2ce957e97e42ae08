#!/usr/bin/env bash
# --record: the digests of the first frames faldune shows equal faldune-sim's
# for the same start second, settings and frame clock, at the default delay
# and uncapped, at the default tube and at others.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
FALDUNE_SIM="${FALDUNE_SIM:?path of faldune-sim}"
x11_start

for arguments in "--record 60" "--record 40 --delay 0 --red 20 --green 140 --blue 0 --x-res 150 --y-res 3 --colour 150" \
    "--record 25 --delay 0 --x-res 150 --y-res 150"; do
    # shellcheck disable=SC2086
    faldune_start --window $arguments
    faldune_wait 60
    expect_eq "'$arguments' ends by itself with exit 0" 0 "$FALDUNE_RC"
    out="$X11_RUN_DIR/faldune.out"
    replay=$(sed -n 's/^replay: //p' "$out")
    frames=$(grep -c '^frame ' "$out")
    expect_eq "'$arguments': frames recorded" "$(sed 's/.*--record \([0-9]*\).*/\1/' <<<"$arguments")" "$frames"
    # shellcheck disable=SC2086
    "$FALDUNE_SIM" $replay >"$X11_RUN_DIR/sim.out"
    if diff <(grep -v '^replay: ' "$out") "$X11_RUN_DIR/sim.out" >"$X11_RUN_DIR/diff.txt"; then
        pass "'$arguments': every line equals faldune-sim's ($replay)"
    else
        fail "'$arguments': differs from faldune-sim $replay"
        head -20 "$X11_RUN_DIR/diff.txt"
    fi
done
finish
