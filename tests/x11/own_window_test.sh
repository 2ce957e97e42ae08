#!/usr/bin/env bash
# --window (the default): faldune's own window closes, like the full-screen
# saver, on a key, a button, or the pointer moving more than 4 pixels along an
# axis from where it was at the start. A window someone else made is a preview:
# input there closes nothing.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
x11_start

# Starts faldune in its own window with the pointer at (500, 400); waits until it draws.
start_own() {
    xdotool mousemove 500 400
    faldune_start "$@"
    wait_until 20 picture_lit 0.01 0 0 1024 738
}
# Proving that nothing happens needs a fixed wait: a close would take well under this.
still_running_after_a_while() { sleep 0.5; kill -0 "$FALDUNE_PID" 2>/dev/null; }

expect_true "own window drawn" start_own
xdotool mousemove 504 396
expect_true "a move of 4 pixels along each axis is within the tolerance" still_running_after_a_while
xdotool mousemove 505 396
faldune_wait 5
expect_eq "a move of 5 pixels closes it with exit 0" 0 "$FALDUNE_RC"

expect_true "own window drawn (default target)" start_own --delay 0
xdotool mousemove 500 395
faldune_wait 5
expect_eq "5 pixels up closes it too" 0 "$FALDUNE_RC"

expect_true "own window drawn again" start_own --window
xdotool key a
faldune_wait 5
expect_eq "a key closes it with exit 0" 0 "$FALDUNE_RC"

expect_true "own window drawn once more" start_own --window
xdotool click 1
faldune_wait 5
expect_eq "a button closes it with exit 0" 0 "$FALDUNE_RC"

host_start 320 240 100 100
faldune_start --window-id "$HOST"
wait_until 20 picture_lit 0.01 0 0 320 210 "$HOST"
xdotool mousemove 200 200 key a click 1 mousemove 300 250
expect_true "input over a preview closes nothing" still_running_after_a_while
kill -TERM "$FALDUNE_PID"
faldune_wait 5
expect_eq "the preview still ends on SIGTERM with exit 0" 0 "$FALDUNE_RC"
finish
