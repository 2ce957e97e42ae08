#!/usr/bin/env bash
# How faldune ends: SIGTERM and SIGINT (how XScreenSaver stops a hack) end it
# with exit 0, also while the server is grabbed; a window id that names no
# window, an InputOnly window, an unknown option and a bad value end it with
# exit 1 and a message, never an X error; a huge setting is no bad value.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
x11_start
host_start 320 240
children() { xwininfo -children -id "$HOST" | grep -c '^ *0x' || true; }
host_children=$(children)   # xev's own inner window

for signal in TERM INT; do
    faldune_start --window-id "$HOST"
    expect_true "SIG$signal: the surface is up" wait_until 10 picture_lit 0.001 0 0 320 210 "$HOST"
    kill -"$signal" "$FALDUNE_PID"
    started=$(harness_now_ms)
    faldune_wait 5
    elapsed=$(($(harness_now_ms) - started))
    expect_eq "SIG$signal ends faldune with exit 0" 0 "$FALDUNE_RC"
    expect_true "SIG$signal: it took $elapsed ms" test "$elapsed" -lt 1000
    expect_eq "SIG$signal: our windows are gone from the host" "$host_children" "$(children)"
done

# A window id that names nothing: its own line, exit 1.
faldune_start --root --window-id 0x1fffff0
faldune_wait 10
expect_eq "a window id naming no window: exit 1" 1 "$FALDUNE_RC"
expect_eq "one line of error" 1 "$(wc -l <"$X11_RUN_DIR/faldune.err")"
expect_true "naming the id" grep -q '0x1fffff0' "$X11_RUN_DIR/faldune.err"
expect_true "no X error text" eval "! grep -q 'X Error' '$X11_RUN_DIR/faldune.err'"

# A window it cannot draw in: an InputOnly one takes no child that draws.
test_host_start input-only 320 240
faldune_start --window-id "$HOST"
faldune_wait 10
expect_eq "an InputOnly window: exit 1" 1 "$FALDUNE_RC"
expect_eq "one line of error" 1 "$(wc -l <"$X11_RUN_DIR/faldune.err")"
expect_true "naming the window and why" grep -q "$HOST is an InputOnly window" "$X11_RUN_DIR/faldune.err"
expect_true "no X error text" eval "! grep -q 'X Error' '$X11_RUN_DIR/faldune.err'"
kill "$HOST_PID"

# Settings beyond any integer type are brought to the nearest end, like others out of range.
host_start 320 240
faldune_start --window-id "$HOST" --record 1 --red 99999999999999999999 --green -99999999999999999999 \
    --blue 2147483648
faldune_wait 30
expect_eq "huge settings: exit 0" 0 "$FALDUNE_RC"
expect_true "and the run used 150, 0 and 150 ($(grep '^replay' "$X11_RUN_DIR/faldune.out"))" \
    grep -q '^replay: .* --values 150,0,150,75,75,75 ' "$X11_RUN_DIR/faldune.out"

for arguments in "--speed 3" "--red lots" "--window-id 0xZZ"; do
    # shellcheck disable=SC2086
    faldune_start $arguments
    faldune_wait 10
    expect_eq "'$arguments': exit 1" 1 "$FALDUNE_RC"
    expect_true "'$arguments': prints the usage" grep -q '^usage: faldune' "$X11_RUN_DIR/faldune.err"
done
faldune_start --help
faldune_wait 10
expect_eq "--help: exit 0" 0 "$FALDUNE_RC"
expect_true "--help: prints the usage" grep -q '^usage: faldune' "$X11_RUN_DIR/faldune.out"

# SIGTERM while another client holds the server for 5 s: each request of ours
# waits, but the end does not.
test_host_start grabbing 320 240 5
faldune_start --window-id "$HOST"
expect_true "under a grab: the surface is up" wait_until 10 picture_lit 0.001 0 0 320 210 "$HOST"
kill -USR1 "$HOST_PID"
expect_true "the server is grabbed" wait_until 10 grep -q '^grabbed' "$TEST_HOST_LOG"
kill -TERM "$FALDUNE_PID"
started=$(harness_now_ms)
faldune_wait 10
elapsed=$(($(harness_now_ms) - started))
expect_eq "SIGTERM under a 5 s server grab: exit 0" 0 "$FALDUNE_RC"
expect_true "SIGTERM under a 5 s server grab: it took $elapsed ms" test "$elapsed" -lt 1000
finish
