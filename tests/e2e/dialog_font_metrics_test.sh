#!/usr/bin/env bash
# The configuration dialog at 96, 120, 144 and 192 DPI and without the bitmap
# "MS Sans Serif", where the template's 333 x 181 dialog units come out at
# other pixel sizes (666 x 362, 749 x 453, 583 x 294): the window is still
# 500 x 294, exactly centred on the screen, its region cuts all four corners
# (the red root window shows through them), and it shows the whole face with the
# stored settings' knobs.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_helpers.sh"
wine_env_start || exit 1

DPI_KEY='HKCU\Control Panel\Desktop'
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
centred="$(((screen_width - 500) / 2)) $(((screen_height - 294) / 2)) 500 294"

# Prints "R,G,B" of each screen pixel given as X,Y, one line each.
screen_pixels() {
    local shot="$FALDUNE_RUN_DIR/font-metrics-shot.png"
    screenshot_root "$shot" || return 1
    /usr/bin/python3 - "$shot" "$@" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
for point in sys.argv[2:]:
    x, y = map(int, point.split(","))
    print("%d,%d,%d" % im.getpixel((x, y)))
PY
}

# A pixel inside each corner's cut-off shows the root; the face's top edge between them does not.
corners_show_root() {
    local at=() point
    for point in 2,2 497,2 2,291 497,291 250,2; do
        at+=("$((DIALOG_LEFT + ${point%,*})),$((DIALOG_TOP + ${point#*,}))")
    done
    local colours
    mapfile -t colours < <(screen_pixels "${at[@]}")
    [ "${colours[*]:0:4}" = "255,0,0 255,0,0 255,0,0 255,0,0" ] && [ "${colours[4]}" != 255,0,0 ]
}

# One row of the table: the dialog opened, measured, looked at and closed.
check_dialog_at() {
    local what=$1 dialog rc
    wine_start "$FALDUNE_SCR"
    dialog=$WINE_PID
    if wait_for_dialog; then
        expect_eq "at $what the dialog's left, top, width and height" "$centred" \
            "$DIALOG_LEFT $DIALOG_TOP $DIALOG_WIDTH $DIALOG_HEIGHT"
        expect_true "at $what the region cuts all four corners" wait_until 5 corners_show_root
        expect_knobs_at "at $what the face" 10 20 30 40 50 60
    else
        fail "at $what no dialog appeared"
    fi
    send_key Escape
    wine_wait "$dialog" 20 && rc=0 || rc=$?
    expect_eq "at $what Escape ends the dialog with" 1 "$rc"
}

xsetroot -solid red
store_settings 10 20 30 40 50 60
for dpi in 120 144 192; do
    reg_add "$DPI_KEY" LogPixels REG_DWORD "$dpi"
    check_dialog_at "$dpi DPI"
done
reg_add "$DPI_KEY" LogPixels REG_DWORD 96
# Without the bitmap "MS Sans Serif" its TrueType stand-in gives other dialog base units.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
aside="$FALDUNE_RUN_DIR/fonts-aside"
mkdir -p "$aside"
mv "$fonts"/sserif*.fon "$aside/"
check_dialog_at "96 DPI without the bitmap MS Sans Serif"
mv "$aside"/*.fon "$fonts/"
check_dialog_at "96 DPI"
xsetroot -def
reg_delete_key "$SETTINGS_KEY"
finish
