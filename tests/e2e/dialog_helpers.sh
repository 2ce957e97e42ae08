# shellcheck shell=bash
# Shared by the configuration dialog's and the settings' end-to-end scripts;
# sourced after tests/harness/wine-env.sh.

SETTINGS_KEY=$FALDUNE_SETTINGS_KEY
SETTING_NAMES=(Red Green Blue XRes YRes Colour)
DIALOG_COMPARE="$(dirname "${BASH_SOURCE[0]}")/dialog_face_compare.py"

# "L T R B" of the visible, captionless configuration dialog; fails if none.
dialog_rect() {
    windows_list | awk '/class="#32770"/ && / visible=1 / && /title=""$/ {
        match($0, /rect=[-0-9,]+/); r = substr($0, RSTART + 5, RLENGTH - 5); gsub(",", " ", r); print r; found = 1; exit }
        END { exit !found }'
}

# Waits for the dialog and sets DIALOG_LEFT, DIALOG_TOP, DIALOG_WIDTH, DIALOG_HEIGHT.
wait_for_dialog() {
    local rect
    wait_until 20 dialog_rect >/dev/null || return 1
    rect=($(dialog_rect))
    DIALOG_LEFT=${rect[0]}
    DIALOG_TOP=${rect[1]}
    DIALOG_WIDTH=$((rect[2] - rect[0]))
    DIALOG_HEIGHT=$((rect[3] - rect[1]))
}

# A click at dialog client coordinates, with the real mouse.
dialog_click() {
    xdotool mousemove $((DIALOG_LEFT + $1)) $((DIALOG_TOP + $2)) click 1
}

# Stores six REG_DWORD values in table order.
store_settings() {
    local i
    reg_delete_key "$SETTINGS_KEY"
    for i in 0 1 2 3 4 5; do reg_add "$SETTINGS_KEY" "${SETTING_NAMES[$i]}" REG_DWORD "$(($1))" || return 1; shift; done
}

# Prints the six stored values in table order as decimal ("-" for absent).
stored_settings() {
    local name data out=()
    for name in "${SETTING_NAMES[@]}"; do
        if data=$(reg_query "$SETTINGS_KEY" "$name") && [[ $data == 0x* ]]; then out+=("$((data))"); else out+=("-"); fi
    done
    echo "${out[*]}"
}

# Whether the screen shows the dialog's face with its knobs at these six values.
dialog_shows_knobs_at() {
    local shot="$FALDUNE_RUN_DIR/dialog-shot.png"
    screenshot_root "$shot" && /usr/bin/python3 "$DIALOG_COMPARE" "$shot" "$DIALOG_LEFT" "$DIALOG_TOP" "$@" \
        >"$FALDUNE_RUN_DIR/dialog-compare.log"
}

# Checks that the face shows the knobs at these values (polling briefly, as
# drawing reaches the screen a moment later), and prints the difference if not.
expect_knobs_at() {
    local what=$1
    shift
    if wait_until 5 dialog_shows_knobs_at "$@"; then
        pass "$what: knobs at $*"
    else
        fail "$what: $(cat "$FALDUNE_RUN_DIR/dialog-compare.log")"
    fi
}
