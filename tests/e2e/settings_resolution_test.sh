#!/usr/bin/env bash
# What the dialog saves, the next saver reads: XRes and YRes set to 0 with real
# clicks give a visibly coarser tube (few wide, faceted strips) than the same
# two set to 150.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_helpers.sh"
wine_env_start || exit 1

shots="$FALDUNE_RUN_DIR/resolution"
mkdir -p "$shots"
FACET_SCORE="$(dirname "${BASH_SOURCE[0]}")/settings_facet_score.py"

# Sets both resolution sliders at click column X through the dialog, then OK.
set_resolution_with_dialog() {
    wine_start "$FALDUNE_SCR" /c
    local dialog=$WINE_PID rc
    wait_for_dialog || { fail "no dialog appeared"; return; }
    dialog_click "$1" 127
    dialog_click "$1" 146
    dialog_click 340 205
    wine_wait "$dialog" 10 && rc=0 || rc=$?
    expect_eq "the dialog's OK ends it with exit code" 1 "$rc"
}

# Whether a capture into FILE shows colour on every circle the score reads.
tube_filled() { capture_gl "$1" 1024x738 && /usr/bin/python3 "$FACET_SCORE" --filled "$1"; }

# Runs the saver until the colour fills the tube and prints the facet score of
# the five frames that follow, sampled half a second apart (the frame in which
# the colour has only just arrived looks smoother than the tube is).
saver_facet_score() {
    wine_start "$FALDUNE_SCR" /s
    local saver=$WINE_PID rc frame
    local started=$SECONDS
    if wait_until 40 tube_filled "$shots/$1-filled.png"; then
        echo "$1: the colour filled the tube after $((SECONDS - started)) s" >&2
    else
        echo "$1: the colour did not reach every circle" >&2
    fi
    for frame in 1 2 3 4 5; do
        sleep 0.5
        capture_gl "$shots/$1-$frame.png" 1024x738
    done
    send_key Escape
    wine_wait "$saver" 10 && rc=0 || rc=$?
    [ "$rc" = 0 ] || echo "saver exit code $rc" >&2
    /usr/bin/python3 "$FACET_SCORE" "$shots/$1"-?.png
}

store_settings 150 150 150 150 150 75
set_resolution_with_dialog 307
expect_eq "stored after setting both resolutions to their left ends" "150 150 150 0 0 75" "$(stored_settings)"
coarse=$(saver_facet_score coarse)

set_resolution_with_dialog 457
expect_eq "stored after setting both resolutions to their right ends" "150 150 150 150 150 75" "$(stored_settings)"
fine=$(saver_facet_score fine)

echo "facet score: XRes and YRes 0: $coarse, 150: $fine"
# Whatever the stage of the colour, smooth tubes (150 points, or the 90 of the
# defaults) score about 3 to 4.5, and the tube of 30 points 7 or more.
expect_true "the tube at resolution 0 is clearly more faceted than at 150 ($coarse against $fine)" \
    awk -v c="$coarse" -v f="$fine" 'BEGIN { exit !(c > f + 1.5) }'
finish
