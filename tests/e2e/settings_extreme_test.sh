#!/usr/bin/env bash
# The saver started over a registry of extreme or malformed settings (0
# everywhere, 150 everywhere, -5, 100000, strings) runs, draws and closes with
# exit code 0: out-of-range values are clamped, wrong types take the defaults.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_helpers.sh"
wine_env_start || exit 1

shots="$FALDUNE_RUN_DIR/extreme"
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
    if [ "$coloured" = yes ]; then
        capture_gl "$shots/$name.png" 1024x738
        stats=$(image_stats "$shots/$name.png")
        echo "$name: width height mean max distinct = $stats"
        read -r _ _ _ peak distinct <<<"$stats"
        expect_true "$name: the tube is coloured (distinct colours $distinct, brightest $peak)" \
            test "$distinct" -gt 1000 -a "$peak" -gt 64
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
