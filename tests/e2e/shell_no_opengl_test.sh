#!/usr/bin/env bash
# On a display without OpenGL (an X server without its GLX extension) the
# full-screen saver cannot make its surface: it shows the "Error Creating
# Window" box with the failed step's text, waits for it, and once Return closes
# it ends with exit code 1.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
# shellcheck disable=SC2034  # read by wine_env_start
FALDUNE_XVFB_ARGS="-extension GLX"
wine_env_start || exit 1

box_window() { xdotool search --name "Error Creating Window" 2>/dev/null | head -1 | grep .; }
box_gone() { ! box_window >/dev/null; }

wine_start "$FALDUNE_SCR" /s
saver=$WINE_PID
if wait_until 20 box_window >/dev/null; then
    pass "the \"Error Creating Window\" box appears"
    box=$(windows_list | awk '/ title="Error Creating Window"$/ { sub(/^hwnd=/, "", $1); print $1; exit }')
    expect_true "its text names the failed step" grep -q "title=\"Sorry dude. Can't get a pixel format.\"" \
        <<<"$(wine "$FALDUNE_E2E_BIN/list_windows.exe" "$box" | tr -d '\r')"
    expect_true "the saver waits while the box is up" wine_alive "$saver"
    send_key Return
    expect_true "Return closes the box" wait_until 10 box_gone
else
    fail "no \"Error Creating Window\" box appeared"
fi
wine_wait "$saver" 20 && rc=0 || rc=$?
expect_eq "the saver then ends with exit code" 1 "$rc"
finish
