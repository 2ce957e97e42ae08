#!/usr/bin/env bash
# Two monitors on one 1824x768 X screen: the primary 1024x768 and a second
# 800x600, to the right of it or to its left (negative Windows coordinates).
# With the root painted red, "/s" leaves no root colour inside either monitor
# where the screen can show it: the second monitor is wholly black and so is the
# primary's band (Wine keeps the surface's GL picture off screen, so the primary's
# surface area is not looked at). Outside both monitors the red still shows, so
# the screenshot sees the root. A key, and a mouse movement, with the cursor over
# the second monitor each close the saver with exit code 0; a movement of one
# pixel there does not. Each layout runs in an environment of its own.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_paths

# name | monitors for FALDUNE_MONITORS | primary's x on the X screen | second monitor's X rectangle
layouts=(
    "right|LEFT 1024/271x768/203+0+0 screen;RIGHT 800/211x600/158+1024+0 none|0|1024,0,1824,600"
    "left|RIGHT 1024/271x768/203+800+0 screen;LEFT 800/211x600/158+0+0 none|800|0,0,800,600"
)

# check_screen FILE PRIMARY_X SECOND_RECT: prints one line per finding.
check_screen() {
    /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
primary_x = int(sys.argv[2])
second = tuple(int(v) for v in sys.argv[3].split(","))
red = (255, 0, 0)
def pixels(box):
    return list(image.crop(box).getdata())
second_pixels = pixels(second)
print("second-not-black", sum(1 for p in second_pixels if p != (0, 0, 0)))
band = pixels((primary_x, 768 - 30, primary_x + 1024, 768))
print("band-red", sum(1 for p in band if p == red))
print("band-lit", sum(1 for p in band if p != (0, 0, 0)))
outside = [(x, y) for x in range(image.width) for y in range(0, 768, 8)
           if not (primary_x <= x < primary_x + 1024)
           and not (second[0] <= x < second[2] and second[1] <= y < second[3])]
print("outside-red", sum(1 for xy in outside if image.getpixel(xy) == red))
PY
}

finding() { awk -v k="$1" '$1 == k { print $2 }' <<<"$2"; }
covered() { windows_list | grep -q "visible=1 topmost=1 rect=$1 .*class=\"Faldune Monitor Cover\""; }

# start_saver X Y: cursor parked at X screen (X, Y), saver started, covers shown, input delay over.
start_saver() {
    mouse_move "$1" "$2"
    wine_start "$FALDUNE_SCR" /s
    saver=$WINE_PID
    expect_true "the second monitor gets its cover" wait_until 20 covered "$cover_rect"
    screen_settle
}

run_layout() {
    local name monitors primary_x second rc
    IFS='|' read -r name monitors primary_x second <<<"$1"
    export FALDUNE_SCREEN=1824x768x24 FALDUNE_MONITORS="$monitors"
    wine_env_start || { echo "FAIL: no environment"; exit 1; }
    IFS=, read -r left top right bottom <<<"$second"
    # The second monitor in Windows coordinates: the primary's corner is (0, 0).
    cover_rect="$((left - primary_x)),$top,$((right - primary_x)),$bottom"
    local inside_x=$(((left + right) / 2)) inside_y=$(((top + bottom) / 2))

    xsetroot -solid red
    start_saver $((primary_x + 500)) 400
    screenshot_root "$FALDUNE_RUN_DIR/screen.png"
    local found
    found=$(check_screen "$FALDUNE_RUN_DIR/screen.png" "$primary_x" "$second")
    expect_eq "pixels of the second monitor that are not black" 0 "$(finding second-not-black "$found")"
    expect_eq "root-red pixels in the primary's band" 0 "$(finding band-red "$found")"
    expect_true "the banner shows in the band" test "$(finding band-lit "$found")" -gt 0
    expect_true "outside both monitors the root still shows red" test "$(finding outside-red "$found")" -gt 0
    send_key Escape
    wine_wait "$saver" 10 && rc=0 || rc=$?
    expect_eq "the saver closes on a key" 0 "$rc"

    start_saver "$inside_x" "$inside_y"
    send_key space
    wine_wait "$saver" 10 && rc=0 || rc=$?
    expect_eq "a key with the cursor over the second monitor closes the saver with exit code" 0 "$rc"
    expect_false "the cover goes with the saver" covered "$cover_rect"

    start_saver "$inside_x" "$inside_y"
    mouse_move $((inside_x + 1)) "$inside_y"
    sleep 1.5  # time for a wrong close to happen
    expect_true "a movement of one pixel over the second monitor leaves the saver running" wine_alive "$saver"
    mouse_move $((inside_x + 60)) $((inside_y + 40))
    wine_wait "$saver" 10 && rc=0 || rc=$?
    expect_eq "a mouse movement over the second monitor closes the saver with exit code" 0 "$rc"
    ok
}

run_rows run_layout "${layouts[@]}"
finish
