#!/usr/bin/env bash
# "/s": a top-most window titled "Screen Saver" covers the screen, the OpenGL
# surface covers all but the bottom 30 rows and keeps painting, even beside
# another program's hidden window of that title; a second "/s" leaves it
# running and exits 0; a key press closes it with exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

wine_start "$FALDUNE_E2E_BIN/decoy_window.exe" "Screen Saver"
decoy=$WINE_PID
wait_until 20 eval 'wine_log "$decoy" | grep -q "^ready"' || fail "the other program's window did not come up"
saver_windows() { windows_list | grep 'class="Faldune Saver Window"'; }

wine_start "$FALDUNE_SCR" /s
saver=$WINE_PID
wait_for_painting 30 1024x738 || fail "the saver's surface does not paint"

saver_line=$(saver_windows)
echo "$saver_line"
expect_eq "one saver window" 1 "$(printf '%s\n' "$saver_line" | grep -c 'title="Screen Saver"')"
expect_true "saver window is visible, top-most and covers the 1024x768 screen" \
    grep -q 'visible=1 topmost=1 rect=0,0,1024,768' <<<"$saver_line"
expect_true "saver window has the black, cursorless saver class" \
    grep -q 'class="Faldune Saver Window"' <<<"$saver_line"
expect_true "OpenGL surface is 1024x738 (all but the bottom 30 rows)" \
    grep -q ' 1024x738$' <<<"$(gl_surfaces)"

shots="$FALDUNE_RUN_DIR/fullscreen"
mkdir -p "$shots"
expect_true "the surface's picture can be captured" capture_gl "$shots/frame1.png" 1024x738
read -r width height _ <<<"$(image_stats "$shots/frame1.png")"
expect_eq "the capture is the whole surface, its first row and column too" 1024x738 "${width}x$height"
expect_true "a later capture differs: the saver keeps painting" \
    wait_until 5 capture_gl_changed "$shots/frame1.png" "$shots/frame2.png" 1024x738

wine_run 20 "$FALDUNE_SCR" /s && rc=0 || rc=$?
expect_eq "a second /s exits" 0 "$rc"
expect_true "the first saver still runs after the second start" wine_alive "$saver"
expect_eq "still one saver window" 1 "$(saver_windows | grep -c 'title="Screen Saver"')"

send_key Escape
wine_wait "$saver" 10 && rc=0 || rc=$?
expect_eq "a key press closes the saver with exit code" 0 "$rc"
finish
