#!/usr/bin/env bash
# The saver started over a registry of extreme or malformed settings (0
# everywhere, 150 everywhere, -5, 100000, strings) runs, draws and closes with
# exit code 0: out-of-range values are clamped, wrong types take the defaults.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_helpers.sh"
wine_env_start || exit 1

shots="$FALDUNE_RUN_DIR/extreme"
# Captures the tube into FILE and tells whether it shows colour. With the speed
# slider at 150 and a slow random rate, the colour-mix swings can take many
# seconds to pour in enough to see, so callers poll.
tube_coloured() {
    capture_gl "$1" 1024x738 || return 1
    local _width _height _mean peak distinct
    read -r _width _height _mean peak distinct <<<"$(image_stats "$1")"
    [ "$peak" -gt 0 ] && [ "$distinct" -gt 10 ]
}
mkdir -p "$shots"

# NAME TYPE DATA COLOURED: the six values all stored alike; COLOURED says whether
# the colour-mix amounts let any colour into the tube.
while read -r name type data coloured <&3; do
    reg_delete_key "$SETTINGS_KEY"
    for setting in "${SETTING_NAMES[@]}"; do reg_add "$SETTINGS_KEY" "$setting" "$type" "$data"; done
    wine_start "$FALDUNE_SCR" /s
    saver=$WINE_PID
    expect_true "$name: the surface covers all but the bottom 30 rows" wait_for_gl_surface 20 1024x738
    # The tube: colour arrives and moves, unless every colour-mix amount is 0.
    if [ "$coloured" = yes ]; then
        expect_true "$name: the tube shows colour" wait_until 30 tube_coloured "$shots/$name-1.png"
        expect_true "$name: the tube moves" wait_until 5 capture_gl_changed "$shots/$name-1.png" "$shots/$name-2.png" 1024x738
    else
        sleep 4  # frames enough for colour to show, were there any (black frames look alike: nothing to poll)
        capture_gl "$shots/$name-2.png" 1024x738
        read -r _ _ _ peak _ <<<"$(image_stats "$shots/$name-2.png")"
        expect_eq "$name: with no colour to mix the tube stays black" 0 "$peak"
    fi
    expect_true "$name: the saver runs" wine_alive "$saver"
    send_key Escape
    wine_wait "$saver" 10 && rc=0 || rc=$?
    expect_eq "$name: a key closes the saver with exit code" 0 "$rc"
done 3<<'CASES'
zero REG_DWORD 0 no
full REG_DWORD 150 yes
negative REG_DWORD 0xfffffffb no
huge REG_DWORD 100000 yes
string REG_SZ abc yes
CASES
finish
