#!/usr/bin/env bash
# Several monitors on one X screen, in the layouts a desk has: a second monitor
# to the right of the primary or to its left (negative Windows coordinates),
# above it or below it, the primary in the middle of three, and a second
# monitor larger than the primary. On every monitor "/s" shows a tube of its
# own, sized to that monitor less its 30-row band, that lights up and keeps
# painting (Wine keeps each surface's GL picture off screen, where it is
# captured by its size), and the band shows no root colour but the banner. The
# root, painted red, still shows outside every monitor. Input with the cursor
# over each other monitor (a key, a click or a movement, from row to row) closes
# the saver with exit code 0, while a movement of one pixel there does not; the
# saver then leaves no window behind. A display change that changes nothing
# leaves every monitor's window as it was. Each layout runs in an environment of its
# own, side by side.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_paths

# name | X screen | input over the other monitors | monitors for FALDUNE_MONITORS, the primary first
layouts=(
    "right|1824x768|move|LEFT 1024/271x768/203+0+0 screen;RIGHT 800/211x600/158+1024+0 none"
    "left|1824x768|click|RIGHT 1024/271x768/203+800+0 screen;LEFT 800/211x600/158+0+0 none"
    "above|1024x1368|key|LOW 1024/271x768/203+0+600 screen;HIGH 800/211x600/158+112+0 none"
    "below|1024x1248|move|HIGH 1024/271x768/203+0+0 screen;LOW 640/169x480/127+192+768 none"
    "middle|2464x768|click|MID 1024/271x768/203+800+0 screen;WEST 800/211x600/158+0+84 none;EAST 640/169x480/127+1824+0 none"
    "larger|2080x1024|key|SMALL 800/211x600/158+0+0 screen;LARGE 1280/338x1024/270+800+0 none"
)

# X rectangles "X,Y,W,H" of the monitors in a FALDUNE_MONITORS list, one a line.
monitor_rects() {
    tr ';' '\n' <<<"$1" | sed -E 's|^[^ ]+ ([0-9]+)/[0-9]+x([0-9]+)/[0-9]+\+([0-9]+)\+([0-9]+) .*$|\3,\4,\1,\2|'
}

# check_screen FILE RECT...: per monitor, root-red and lit pixels of its band;
# then root-red pixels outside every monitor ("none" when they fill the screen).
check_screen() {
    /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
rects = [tuple(int(v) for v in r.split(",")) for r in sys.argv[2:]]
red = (255, 0, 0)
for x, y, w, h in rects:
    band = list(image.crop((x, y + h - 30, x + w, y + h)).getdata())
    print("band", x, y, sum(1 for p in band if p == red), sum(1 for p in band if p != (0, 0, 0)))
outside = [(px, py) for px in range(0, image.width, 4) for py in range(0, image.height, 4)
           if not any(x <= px < x + w and y <= py < y + h for x, y, w, h in rects)]
print("outside", sum(1 for xy in outside if image.getpixel(xy) == red) if outside else "none")
PY
}

# The surface of that size has been captured and is lit.
tube_lit() {
    capture_gl "$FALDUNE_RUN_DIR/tube.png" "$1" || return 1
    local max
    read -r _ _ _ max _ <<<"$(image_stats "$FALDUNE_RUN_DIR/tube.png")"
    [ "${max:-0}" -ge 40 ]
}

faldune_windows() { windows_list | grep -c 'class="Faldune' || true; }
covers_shown() { [ "$(windows_list | grep -c 'visible=1 topmost=1 .*class="Faldune Monitor Cover"')" = "$1" ]; }

# start_saver X Y COVERS: cursor parked at X screen (X, Y), saver started, its covers shown.
start_saver() {
    mouse_move "$1" "$2"
    wine_start "$FALDUNE_SCR" /s
    saver=$WINE_PID
    expect_true "every other monitor gets its window" wait_until 20 covers_shown "$3"
}

# close_over KIND X Y: the input of that kind with the cursor at (X, Y), where it started.
close_over() {
    case $1 in
        key) send_key space ;;
        click) mouse_click 1 ;;
        move) mouse_move $(($2 + 60)) $(($3 + 40)) ;;
    esac
}

run_layout() {
    local name screen input monitors rc rect x y w h found
    IFS='|' read -r name screen input monitors <<<"$1"
    export FALDUNE_SCREEN=${screen}x24 FALDUNE_MONITORS="$monitors"
    wine_env_start || { echo "FAIL: no environment"; exit 1; }
    local rects=() others
    mapfile -t rects < <(monitor_rects "$monitors")
    others=$((${#rects[@]} - 1))

    xsetroot -solid red
    IFS=, read -r x y w h <<<"${rects[0]}"
    start_saver $((x + w / 2)) $((y + h / 2)) "$others"
    for rect in "${rects[@]}"; do
        IFS=, read -r x y w h <<<"$rect"
        expect_true "the ${w}x${h} monitor's tube, ${w}x$((h - 30)), lights up" wait_until 30 tube_lit "${w}x$((h - 30))"
        expect_true "and keeps painting" wait_for_painting 10 "${w}x$((h - 30))"
    done
    screenshot_root "$FALDUNE_RUN_DIR/screen.png"
    found=$(check_screen "$FALDUNE_RUN_DIR/screen.png" "${rects[@]}")
    local band_x band_y red lit
    while read -r _ band_x band_y red lit; do
        expect_eq "root-red pixels in the band of the monitor at $band_x,$band_y" 0 "$red"
        expect_true "the banner shows in the band of the monitor at $band_x,$band_y" test "$lit" -gt 0
    done < <(grep '^band' <<<"$found")
    local outside
    outside=$(awk '$1 == "outside" { print $2 }' <<<"$found")
    [ "$outside" = none ] || expect_true "outside every monitor the root still shows red" test "$outside" -gt 0
    # The system tells of a display change (nothing changed here: Wine reads the
    # layout only as its server starts): the monitors' windows stay as they are.
    local windows_before
    windows_before=$(windows_list | grep 'class="Faldune' | sort | tr '\n' ' ')
    expect_true "a display change reaches the saver" \
        wine_run 20 "$FALDUNE_E2E_BIN/post_message.exe" "Faldune Saver Window" 126 24 0
    IFS=, read -r x y w h <<<"${rects[-1]}"
    expect_true "after it the last monitor's tube still paints" wait_for_painting 10 "${w}x$((h - 30))"
    expect_eq "the same windows, after a display change" "$windows_before" "$(windows_list | grep 'class="Faldune' | sort | tr '\n' ' ')"
    send_key Escape
    wine_wait "$saver" 10 && rc=0 || rc=$?
    expect_eq "the saver closes on a key" 0 "$rc"

    local monitor
    for monitor in "${rects[@]:1}"; do
        IFS=, read -r x y w h <<<"$monitor"
        local inside_x=$((x + w / 2)) inside_y=$((y + h / 2))
        start_saver "$inside_x" "$inside_y" "$others"
        screen_settle  # input is late in the first seconds: a wrong close would come after
        mouse_move $((inside_x + 1)) "$inside_y"
        sleep 1.5  # time for a wrong close to happen
        expect_true "a movement of one pixel over the monitor at $x,$y leaves the saver running" wine_alive "$saver"
        close_over "$input" "$inside_x" "$inside_y"
        wine_wait "$saver" 10 && rc=0 || rc=$?
        expect_eq "a $input with the cursor over the monitor at $x,$y closes the saver with exit code" 0 "$rc"
        expect_eq "Faldune windows left" 0 "$(faldune_windows)"
    done
    ok
}

run_rows run_layout "${layouts[@]}"
finish
