#!/usr/bin/env bash
# Every way out of the dialog but OK (the Cancel area, Enter, Escape) ends it
# with exit code 1 and leaves the registry as it was, even after a knob moved;
# a press anywhere off the sliders and hot spots drags the whole window.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_helpers.sh"
wine_env_start || exit 1

leave_by() {  # WAY: cancel | Return | Escape
    case $1 in
        cancel) dialog_click 420 205 ;;
        *) send_key "$1" ;;
    esac
}

for way in cancel Return Escape; do
    store_settings 10 20 30 40 50 60
    wine_start "$FALDUNE_SCR" /c
    dialog=$WINE_PID
    wait_for_dialog || { fail "$way: no dialog appeared"; continue; }
    dialog_click 100 140
    expect_knobs_at "$way: Green moved" 10 6 30 40 50 60
    leave_by "$way"
    wine_wait "$dialog" 10 && rc=0 || rc=$?
    expect_eq "$way ends the dialog with exit code" 1 "$rc"
    expect_eq "$way leaves the stored values" "10 20 30 40 50 60" "$(stored_settings)"
done

# With nothing stored, the knobs open at the defaults and leaving creates no key.
reg_delete_key "$SETTINGS_KEY"
wine_start "$FALDUNE_SCR" /c
dialog=$WINE_PID
wait_for_dialog || fail "no dialog appeared"
expect_knobs_at "nothing stored" 150 150 150 75 75 75

# A drag from the title block moves the window by the mouse's way. The move
# starts when the dialog has handled the press, and a movement before that
# moves nothing: each step moves the mouse again (by way of the next column)
# until the window has followed it.
start_left=$DIALOG_LEFT
start_top=$DIALOG_TOP
dialog_at() { wait_for_dialog && [ "$DIALOG_LEFT,$DIALOG_TOP" = "$1,$2" ]; }
mouse_to_step() {  # STEP: the mouse 20 columns right and 12 rows down per step; the dialog with it
    local x=$((start_left + 250 + 20 * $1)) y=$((start_top + 50 + 12 * $1))
    xdotool mousemove $((x + 1)) "$y" mousemove "$x" "$y"
    dialog_at $((start_left + 20 * $1)) $((start_top + 12 * $1))
}
# One drag in five steps; fails, releasing the button, when the dialog does not
# follow. Under Wine a press that lands while the new dialog is still being
# activated can start no move: the press is then made again.
drag_in_steps() {
    local step
    xdotool mousemove $((start_left + 250)) $((start_top + 50)) mousedown 1
    for step in 1 2 3 4 5; do
        wait_until 3 mouse_to_step "$step" || { xdotool mouseup 1; return 1; }
    done
    xdotool mouseup 1
}
for attempt in 1 2 3; do
    drag_in_steps && break
    dialog_at "$start_left" "$start_top" || break  # it moved part of the way: no second press
    echo "press $attempt on the title started no move"
done
moved() { dialog_at $((start_left + 100)) $((start_top + 60)); }
if wait_until 5 moved; then pass "a drag from the title moves the dialog by (100, 60)"; else
    fail "dialog at $DIALOG_LEFT,$DIALOG_TOP after a drag from $start_left,$start_top by (100, 60)"; fi
expect_knobs_at "after the drag" 150 150 150 75 75 75

send_key Escape
wine_wait "$dialog" 10 && rc=0 || rc=$?
expect_eq "Escape ends the dialog with exit code" 1 "$rc"
expect_eq "nothing stored" "- - - - - -" "$(stored_settings)"
finish
