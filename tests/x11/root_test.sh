#!/usr/bin/env bash
# --root: on the window XScreenSaver names in XSCREENSAVER_WINDOW, leaving the
# rest of the screen alone; without it, on the root window itself.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
x11_start
host_start 400 300 300 200
before="$X11_RUN_DIR/before.png"
shot="$X11_RUN_DIR/shot.png"
screenshot "$before"

XSCREENSAVER_WINDOW="$HOST" faldune_start --root
expect_true "the tube lights the daemon's window" wait_until 30 picture_lit 0.03 0 0 400 270 "$HOST"
screenshot "$shot" "$HOST"
expect_eq "its band is black above the banner" 0 "$(region_max "$shot" 0 270 400 10)"
screenshot "$shot"
expect_eq "the screen left of the window is as it was" "$(region_mean "$before" 0 0 290 768)" \
    "$(region_mean "$shot" 0 0 290 768)"
expect_eq "the screen below the window is as it was" "$(region_mean "$before" 0 510 1024 258)" \
    "$(region_mean "$shot" 0 510 1024 258)"
kill -TERM "$FALDUNE_PID"
faldune_wait 5
expect_eq "SIGTERM ends it with exit 0" 0 "$FALDUNE_RC"

# Hex or decimal, as the daemon may write it.
XSCREENSAVER_WINDOW="$((HOST))" faldune_start --root
expect_true "a decimal XSCREENSAVER_WINDOW works too" wait_until 30 picture_lit 0.02 0 0 400 270 "$HOST"
kill -TERM "$FALDUNE_PID"
faldune_wait 5

kill "$HOST_PID"
env -u XSCREENSAVER_WINDOW "$FALDUNE_X11_BIN" --root >"$X11_RUN_DIR/faldune.out" 2>"$X11_RUN_DIR/faldune.err" &
FALDUNE_PID=$!
harness_adopt "$FALDUNE_PID"
expect_true "without XSCREENSAVER_WINDOW, the root window shows the tube" wait_until 30 picture_lit 0.03 0 0 1024 738
screenshot "$shot"
expect_eq "with the band at the screen's bottom" 0 "$(region_max "$shot" 0 738 1024 10)"
kill -TERM "$FALDUNE_PID"
faldune_wait 5
expect_eq "SIGTERM ends it with exit 0" 0 "$FALDUNE_RC"
finish
