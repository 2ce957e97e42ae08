#!/usr/bin/env bash
# "/c" opens the skinned dialog centred, 500x294, showing the face with its
# knobs at the stored values; real clicks on the tracks move the knobs, and a
# click on OK writes all six values and ends with exit code 1.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_helpers.sh"
wine_env_start || exit 1

store_settings 10 20 30 40 50 60
reg_add "$SETTINGS_KEY" Unrelated REG_SZ "keep me"
wine_start "$FALDUNE_SCR" /c
dialog=$WINE_PID
wait_for_dialog || { fail "no dialog appeared"; finish; }
expect_eq "dialog size" "500x294" "${DIALOG_WIDTH}x${DIALOG_HEIGHT}"
expect_eq "dialog centred on the 1024x768 screen" "262,237" "$DIALOG_LEFT,$DIALOG_TOP"
expect_knobs_at "opened" 10 20 30 40 50 60

# Each knob's middle column lands on the clicked column: Red at x 150 is 56,
# XRes at its right end 150, YRes at its left end 0, Colour at x 200 is 106.
dialog_click 150 120
expect_knobs_at "after a click on Red" 56 20 30 40 50 60
dialog_click 457 127
dialog_click 307 146
dialog_click 200 196
expect_knobs_at "after clicks on XRes, YRes and Colour" 56 20 30 150 0 106
# A click on a knob's lowest rows, below the Colour track's hit rows, moves nothing.
dialog_click 200 202
sleep 0.3  # time for a wrong move to show
expect_knobs_at "after a click below the Colour track" 56 20 30 150 0 106
expect_eq "nothing stored before OK" "10 20 30 40 50 60" "$(stored_settings)"

dialog_click 340 205
wine_wait "$dialog" 10 && rc=0 || rc=$?
expect_eq "OK ends the dialog with exit code" 1 "$rc"
expect_eq "stored after OK" "56 20 30 150 0 106" "$(stored_settings)"
expect_eq "other values in the key left alone" "keep me" "$(reg_query "$SETTINGS_KEY" Unrelated)"
wine reg query "$SETTINGS_KEY" | tr -d '\r'
finish
