#!/usr/bin/env bash
# The saver started over a registry of extreme or malformed settings (0
# everywhere, 150 everywhere, -5, 100000, strings) runs, draws and closes with
# exit code 0: out-of-range values are clamped, wrong types take the defaults.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_helpers.sh"
wine_env_start || exit 1

shots="$FALDUNE_RUN_DIR/extreme"
frames_differ() { ! cmp -s "$1" "$2"; }
mkdir -p "$shots"

# NAME TYPE DATA COLOURED: the six values all stored alike; COLOURED says whether
# the colour-mix amounts let any colour into the tube.
while read -r name type data coloured <&3; do
    reg_delete_key "$SETTINGS_KEY"
    for setting in "${SETTING_NAMES[@]}"; do reg_add "$SETTINGS_KEY" "$setting" "$type" "$data"; done
    wine_start "$FALDUNE_SCR" /s
    saver=$WINE_PID
    screen_settle
    expect_true "$name: the saver runs" wine_alive "$saver"
    expect_true "$name: the surface covers all but the bottom 30 rows" grep -q ' 1024x738$' <<<"$(gl_surfaces)"
    # The tube: colour arrives and moves, unless every colour-mix amount is 0.
    capture_gl "$shots/$name-1.png" 1024x738
    sleep 1
    capture_gl "$shots/$name-2.png" 1024x738
    read -r _ _ mean peak distinct <<<"$(image_stats "$shots/$name-2.png")"
    echo "$name: tube mean $mean, brightest $peak, $distinct distinct colours"
    if [ "$coloured" = yes ]; then
        expect_true "$name: the tube shows colour" test "$peak" -gt 0 -a "$distinct" -gt 10
        expect_true "$name: the tube moves" frames_differ "$shots/$name-1.png" "$shots/$name-2.png"
    else
        expect_eq "$name: with no colour to mix the tube stays black" 0 "$peak"
    fi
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
e2e_finish
