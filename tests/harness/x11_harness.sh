# shellcheck shell=bash
# Harness of the X11 front end's end-to-end scripts: a private Xvfb per script,
# host windows, the program under test, screenshots and checks. Everything a
# script starts here is ended when it exits.
#
#   source "$(dirname "$0")/x11_harness.sh"
#   x11_start [WxHxD]                 own Xvfb (default 1024x768x24); exports DISPLAY
#   host_start W H [X Y]              an xev window; sets HOST (its id) and HOST_PID
#   test_host_start MODE ARGS...      a window of faldune_test_host (input-only, grabbing); sets HOST,
#                                     HOST_PID and TEST_HOST_LOG (its output)
#   faldune_start ARGS...             starts faldune; sets FALDUNE_PID, output in $X11_RUN_DIR/faldune.out/.err
#   faldune_start_on CPUS ARGS...     the same, on those processors only (taskset -c CPUS)
#   faldune_wait SECONDS              waits for it to end; sets FALDUNE_RC (124 if it outlived SECONDS)
#   wait_until SECONDS COMMAND...     polls COMMAND every 0.05 s
#   screenshot FILE [WINDOW]          a window's picture (default: the root) as PNG
#   selected_events WINDOW            the event masks all clients select on WINDOW
#   region_mean FILE X Y W H          mean brightness 0..1 of a rectangle
#   region_max FILE X Y W H           brightest channel value 0..255 in a rectangle
#   lit_columns FILE Y H              "FIRST LAST" of the columns with a non-black pixel in rows Y..Y+H-1
#   pass / fail / expect_eq / expect_true / finish
set -uo pipefail

FALDUNE_X11_BIN="${FALDUNE_X11_BIN:?path of the faldune program}"
PY=/usr/bin/python3
X11_RUN_DIR="$(mktemp -d /tmp/faldune-x11.XXXXXX)"
_x11_pids=()
_x11_failures=0

_x11_cleanup() {
    local pid
    for pid in "${_x11_pids[@]}"; do kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null; done
    [ -n "${_x11_xvfb:-}" ] && kill "$_x11_xvfb" 2>/dev/null && wait "$_x11_xvfb" 2>/dev/null
    rm -rf "$X11_RUN_DIR"
}
trap _x11_cleanup EXIT
trap 'exit 130' INT TERM

# A deadline in milliseconds of the monotonic-enough wall clock; wait_until uses it.
_now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_until() {
    local seconds=$1
    shift
    local deadline=$(($(_now_ms) + seconds * 1000))
    until "$@"; do
        [ "$(_now_ms)" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

x11_start() {
    local screen="${1:-1024x768x24}" attempt display pid
    for attempt in $(seq 1 40); do
        display=$((100 + RANDOM % 800))
        [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ] && continue
        Xvfb ":$display" -screen 0 "$screen" -nolisten tcp -noreset >"$X11_RUN_DIR/xvfb.log" 2>&1 &
        pid=$!
        # Another server taking the same number makes ours exit: the answer counts only while ours lives.
        if wait_until 10 eval "! kill -0 $pid 2>/dev/null || xdpyinfo -display :$display >/dev/null 2>&1" &&
            kill -0 "$pid" 2>/dev/null; then
            _x11_xvfb=$pid
            export DISPLAY=":$display"
            return 0
        fi
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    echo "x11-harness: could not start Xvfb" >&2
    exit 1
}

host_start() {
    local width=$1 height=$2 x=${3:-0} y=${4:-0} log="$X11_RUN_DIR/xev.$RANDOM.out"
    xev -event structure -geometry "${width}x${height}+${x}+${y}" >"$log" 2>&1 &
    HOST_PID=$!
    _x11_pids+=("$HOST_PID")
    wait_until 10 grep -q '^Outer window is' "$log" || { echo "xev did not start" >&2; exit 1; }
    HOST=$(sed -n 's/^Outer window is \(0x[0-9a-f]*\),.*/\1/p' "$log")
}

test_host_start() {
    local log="$X11_RUN_DIR/test-host.$RANDOM.out"
    TEST_HOST_LOG=$log
    "${FALDUNE_TEST_HOST:?path of faldune_test_host}" "$@" >"$log" 2>&1 &
    HOST_PID=$!
    _x11_pids+=("$HOST_PID")
    wait_until 10 grep -q '^0x' "$log" || { echo "faldune_test_host did not start" >&2; exit 1; }
    HOST=$(head -1 "$log")
}

faldune_start() {
    "$FALDUNE_X11_BIN" "$@" >"$X11_RUN_DIR/faldune.out" 2>"$X11_RUN_DIR/faldune.err" &
    FALDUNE_PID=$!
    _x11_pids+=("$FALDUNE_PID")
}

faldune_start_on() {
    local cpus=$1
    shift
    taskset -c "$cpus" "$FALDUNE_X11_BIN" "$@" >"$X11_RUN_DIR/faldune.out" 2>"$X11_RUN_DIR/faldune.err" &
    FALDUNE_PID=$!
    _x11_pids+=("$FALDUNE_PID")
}

faldune_wait() {
    local seconds=$1
    if wait_until "$seconds" eval "! kill -0 $FALDUNE_PID 2>/dev/null"; then
        wait "$FALDUNE_PID"
        FALDUNE_RC=$?
    else
        kill -9 "$FALDUNE_PID" 2>/dev/null
        wait "$FALDUNE_PID" 2>/dev/null
        FALDUNE_RC=124
    fi
}

# The picture inside a window (default: the root), without its border.
screenshot() { import -window "${2:-root}" "$1" 2>/dev/null; }

# The event masks that the clients together select on a window, one per line.
selected_events() { xwininfo -id "$1" -events | sed -n '/Someone wants/,/Do not propagate/p' | sed '1d;$d' | xargs; }

_image() { "$PY" - "$@" <<'PYEOF'
import sys
from PIL import Image
what, path, *box = sys.argv[1:]
im = Image.open(path).convert("RGB")
if what == "lit":
    y, h = int(box[0]), int(box[1])
    cols = [x for x in range(im.width) if any(max(im.getpixel((x, r))) > 0 for r in range(y, y + h))]
    print(f"{cols[0]} {cols[-1]}" if cols else "none")
    sys.exit(0)
x, y, w, h = map(int, box)
pixels = list(im.crop((x, y, x + w, y + h)).getdata())
if what == "mean":
    print(f"{sum(sum(p) for p in pixels) / (765 * len(pixels)):.4f}")
else:
    print(max(max(p) for p in pixels))
PYEOF
}
region_mean() { _image mean "$@"; }
region_max() { _image max "$@"; }
lit_columns() { _image lit "$@"; }

# Whether the picture in a rectangle is at least MEAN bright: the tube starts dark.
picture_lit() {  # MEAN X Y W H [WINDOW]
    local shot="$X11_RUN_DIR/poll.png" mean
    screenshot "$shot" "${6:-root}" || return 1
    mean=$(region_mean "$shot" "$2" "$3" "$4" "$5")
    "$PY" -c "import sys; sys.exit(0 if $mean >= $1 else 1)"
}

pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; _x11_failures=$((_x11_failures + 1)); }
expect_eq() {  # WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected '$2', got '$3'"; fi
}
expect_true() {  # WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
    if [ "$_x11_failures" -gt 0 ]; then
        echo "== $_x11_failures check(s) failed; faldune's stderr:"
        cat "$X11_RUN_DIR/faldune.err" 2>/dev/null
        exit 1
    fi
    echo "== all checks passed"
}
