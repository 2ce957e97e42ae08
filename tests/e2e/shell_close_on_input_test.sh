#!/usr/bin/env bash
# A full-screen saver closes with exit code 0 on a mouse click (left or right,
# over the surface or over the band below it) and on a mouse movement, but not
# on a movement of a pixel or two.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

saver_window_exists() { windows_list | grep -q 'title="Screen Saver"'; }

# start_saver: cursor parked at (500, 400), saver started and painting. Input
# sent in Wine's first seconds arrives late, but it arrives: the closing checks
# poll for the exit.
start_saver() {
    mouse_move 500 400
    wine_start "$FALDUNE_SCR" /s
    saver=$WINE_PID
    wait_for_painting 30 1024x738 || fail "the saver's surface does not paint"
}

start_saver
mouse_click 1
wine_wait "$saver" 15 && rc=0 || rc=$?
expect_eq "a left click over the surface closes the saver with exit code" 0 "$rc"

start_saver
mouse_move 500 750   # over the band below the surface, beyond the movement tolerance too
wine_wait "$saver" 15 && rc=0 || rc=$?
expect_eq "a mouse movement closes the saver with exit code" 0 "$rc"

start_saver
screen_settle  # past Wine's input delay: the movement must have been handled before the check
mouse_move 501 401
sleep 1.5  # time for a wrong close to happen
expect_true "a movement of one pixel leaves the saver running" wine_alive "$saver"
mouse_click 3
wine_wait "$saver" 10 && rc=0 || rc=$?
expect_eq "a right click closes the saver with exit code" 0 "$rc"
expect_false "no saver window is left" saver_window_exists
finish
