#!/usr/bin/env bash
# "/p HWND" as the Display control panel starts it: the saver fills the host
# window as a child, its OpenGL surface is 30 rows shorter, input over it does
# not close it, and destroying the host ends the saver with exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

# The host window: 152 x 112 client pixels at (100, 100), destroyed after 9 s.
wine_start "$FALDUNE_E2E_BIN/preview_host.exe" "$(winepath -w "$FALDUNE_SCR")" 9 100 100 152 112
host=$WINE_PID
wait_for_gl_surface 20 152x82 || fail "no 152x82 OpenGL surface appeared"

host_window=$(wine_log "$host" | sed -n 's/^host=\([0-9]*\) .*/\1/p')
expect_true "host window was made and the saver started" test -n "$host_window"
children=$(wine "$FALDUNE_E2E_BIN/list_windows.exe" "$host_window" | tr -d '\r')
echo "$children"
saver_line=$(grep 'class="Faldune Saver Window"' <<<"$children")
expect_true "saver window is a visible child filling the host's 152x112 client area" \
    grep -q "parent=$host_window pid=[0-9]* visible=1 topmost=0 rect=100,100,252,212 client=152,112" <<<"$saver_line"
saver_window=$(sed -n 's/^hwnd=\([0-9]*\) .*/\1/p' <<<"$saver_line")
expect_true "surface is the saver window's child, 152x82 at its top" \
    grep -q "class=\"OpenGL Window\"" <<<"$(grep "parent=$saver_window .*rect=100,100,252,182 client=152,82" <<<"$children")"

shots="$FALDUNE_RUN_DIR/preview"
mkdir -p "$shots"
expect_true "the preview's OpenGL picture can be captured" capture_gl "$shots/frame1.png" 152x82
expect_true "preview frames keep changing" wait_until 5 capture_gl_changed "$shots/frame1.png" "$shots/frame2.png" 152x82

# Input over the preview does not close it (sent past Wine's input delay, so
# that it has been handled when the check looks).
screen_settle
mouse_move 150 140
mouse_click 1
mouse_click 3
send_key Escape
mouse_move 240 200
sleep 1.5  # time for a wrong close to happen
expect_true "the preview still runs after input" \
    grep -q "hwnd=$saver_window " <<<"$(wine "$FALDUNE_E2E_BIN/list_windows.exe" "$host_window" | tr -d '\r')"

wine_wait "$host" 30 && rc=0 || rc=$?
wine_log "$host"
expect_eq "destroying the host ends the saver with exit code" 0 "$rc"
finish
