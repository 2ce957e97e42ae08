# shellcheck shell=bash
# Harness of the X11 front end's end-to-end scripts: a private Xvfb per script,
# host windows, the program under test, screenshots and checks. Everything a
# script starts here is ended when it exits.
#
#   source "$(dirname "$0")/x11_harness.sh"
#   x11_start [WxHxD]                 own Xvfb (default 1024x768x24) on a display of
#                                     FALDUNE_DISPLAYS (default 100-899); exports DISPLAY
#   host_start W H [X Y]              an xev window; sets HOST (its id) and HOST_PID
#   test_host_start MODE ARGS...      a window of faldune_test_host (input-only, grabbing); sets HOST,
#                                     HOST_PID and TEST_HOST_LOG (its output)
#   faldune_start ARGS...             starts faldune; sets FALDUNE_PID, output in $X11_RUN_DIR/faldune.out/.err
#   faldune_start_on CPUS ARGS...     the same, on those processors only (taskset -c CPUS)
#   faldune_wait SECONDS              waits for it to end; sets FALDUNE_RC (124 if it outlived SECONDS)
#   selected_events WINDOW            the event masks all clients select on WINDOW
# and everything of harness_core.sh (waits, processes, the display, pictures, the checks
# and ok / finish), which documents it. Every program started here leads a process
# group of its own, ended as a group when the script exits; a script that starts
# one itself hands it over with harness_adopt PID. When a check failed, the exit
# shows faldune's stderr.
set -uo pipefail

FALDUNE_X11_BIN="${FALDUNE_X11_BIN:?path of the faldune program}"
source "$(dirname "${BASH_SOURCE[0]}")/harness_core.sh"
PY=/usr/bin/python3
X11_RUN_DIR="$(mktemp -d /tmp/faldune-x11.XXXXXX)"

_x11_cleanup() {
    local status=$?
    if ! ok; then
        echo "== faldune's stderr:"
        cat "$X11_RUN_DIR/faldune.err" 2>/dev/null
    fi
    harness_end_spawned KILL
    harness_stop_xvfb
    rm -rf "$X11_RUN_DIR"
    exit "$status"
}
trap _x11_cleanup EXIT
trap 'exit 130' INT TERM

x11_start() {
    harness_start_xvfb "${1:-1024x768x24}" "$X11_RUN_DIR/xvfb.log" || exit 1
}

host_start() {
    local width=$1 height=$2 x=${3:-0} y=${4:-0} log="$X11_RUN_DIR/xev.$RANDOM.out"
    harness_spawn xev -event structure -geometry "${width}x${height}+${x}+${y}" >"$log" 2>&1
    HOST_PID=$HARNESS_PID
    wait_until 10 grep -q '^Outer window is' "$log" || { echo "xev did not start" >&2; exit 1; }
    HOST=$(sed -n 's/^Outer window is \(0x[0-9a-f]*\),.*/\1/p' "$log")
}

test_host_start() {
    local log="$X11_RUN_DIR/test-host.$RANDOM.out"
    TEST_HOST_LOG=$log
    harness_spawn "${FALDUNE_TEST_HOST:?path of faldune_test_host}" "$@" >"$log" 2>&1
    HOST_PID=$HARNESS_PID
    wait_until 10 grep -q '^0x' "$log" || { echo "faldune_test_host did not start" >&2; exit 1; }
    HOST=$(head -1 "$log")
}

faldune_start() {
    harness_spawn "$FALDUNE_X11_BIN" "$@" >"$X11_RUN_DIR/faldune.out" 2>"$X11_RUN_DIR/faldune.err"
    FALDUNE_PID=$HARNESS_PID
}

faldune_start_on() {
    local cpus=$1
    shift
    harness_spawn taskset -c "$cpus" "$FALDUNE_X11_BIN" "$@" >"$X11_RUN_DIR/faldune.out" 2>"$X11_RUN_DIR/faldune.err"
    FALDUNE_PID=$HARNESS_PID
}

faldune_wait() {
    local seconds=$1
    if wait_until "$seconds" _harness_ended "$FALDUNE_PID"; then
        wait "$FALDUNE_PID" && FALDUNE_RC=0 || FALDUNE_RC=$?
    else
        harness_end_process "$FALDUNE_PID" KILL
        FALDUNE_RC=124
    fi
}

# The event masks that the clients together select on a window, one per line.
selected_events() { xwininfo -id "$1" -events | sed -n '/Someone wants/,/Do not propagate/p' | sed '1d;$d' | xargs; }
