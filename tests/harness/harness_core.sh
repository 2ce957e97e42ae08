# shellcheck shell=bash
# The core that both test harnesses stand on (wine-env.sh for the Windows build
# under Wine, x11_harness.sh for the X11 front end): a private Xvfb display,
# waits with deadlines in milliseconds, processes that end with the script that
# started them, screenshots and picture statistics, and the checks and the rows
# run side by side that the test scripts are made of. Sourcing it only defines
# functions.
#
# Inputs (optional):
#   FALDUNE_DISPLAYS=LOW-HIGH   the X display numbers a harness may take (default 100-899;
#                               a single N means N-N), e.g. to keep runners or users apart
#   HARNESS_POLL_MS             the step of every wait in milliseconds (default 50)
#
# Functions:
#   harness_now_ms                    prints the clock in milliseconds
#   wait_until SECONDS COMMAND...     runs COMMAND every poll step until it succeeds; fails
#                                     (1) once SECONDS have passed (decimals allowed: 0.25)
#   harness_start_xvfb SCREEN LOG [XVFB ARGS...]
#                                     starts Xvfb (SCREEN as WxHxD) on a free display of
#                                     FALDUNE_DISPLAYS, from the one allocator (xdisplays.py, which
#                                     Python tests call too), and waits until it answers; exports
#                                     DISPLAY, sets HARNESS_XVFB_PID
#   harness_stop_xvfb [PID NUMBER]    ends that server (or PID on :NUMBER) with TERM, KILL after 5 s,
#                                     and clears the lock and socket a killed server leaves
#   harness_spawn COMMAND...          starts COMMAND in the background in a process group of
#                                     its own (redirect the call: harness_spawn prog >log 2>&1);
#                                     sets HARNESS_PID and remembers it for harness_end_spawned
#   harness_end_process PID [SIGNAL]  ends PID with all it started: its process group if it
#                                     leads one, else its process tree; SIGNAL (default KILL)
#                                     first, KILL for whatever is left after 5 s
#   harness_adopt PID                 a process the script started itself, for harness_end_spawned
#   harness_end_spawned [SIGNAL]      harness_end_process for every process harness_spawn
#                                     started or harness_adopt was given
#   harness_mark                      prints NAME=VALUE of the mark that scripts/test.sh puts in
#                                     the environment of everything it starts (nothing outside it):
#                                     pass it on where a command clears the environment (env -i)
#   harness_survivors NAME=VALUE      prints "PID COMMAND" of every process, but this shell and its
#                                     ancestors, whose environment holds NAME=VALUE
#   screenshot FILE [WINDOW]          the screen's picture of a window (default: the root) as PNG
#   screenshot_root FILE
#   window_picture FILE WINDOW        the whole picture of a window, the parts off the screen too
#   image_stats FILE                  prints "WIDTH HEIGHT MEAN MAX DISTINCT" of an image
#   region_mean FILE X Y W H          mean brightness 0..1 of a rectangle
#   region_max FILE X Y W H           brightest channel value 0..255 in a rectangle
#   picture_difference FILE OTHER [X Y W H]  the largest difference 0..255 of a channel between
#                                     two PNGs (in that rectangle only)
#   lit_columns FILE Y H              "FIRST LAST" of the columns with a non-black pixel in rows Y..Y+H-1
#   picture_lit MEAN X Y W H [WINDOW] whether a rectangle of the screen (or of WINDOW) is at
#                                     least MEAN bright (0..1): the tube starts dark
#   pass WHAT / fail WHAT / expect_eq WHAT EXPECTED ACTUAL / expect_true WHAT COMMAND... /
#   expect_false WHAT COMMAND...      checks, one line each
#   ok                                whether no check has failed so far (in this shell)
#   finish                            prints the count and exits: 1 if any check failed, else 0
#   run_rows FUNCTION ROW...          runs FUNCTION ROW for every ROW side by side, each in a
#                                     subshell with its output in a log; then prints each row's
#                                     lines after "[NAME] " (NAME: the ROW up to a first "|") and
#                                     fails "row NAME" for each whose FUNCTION returned non-zero

_harness_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
_harness_pictures="$_harness_here/pictures.py"
_harness_displays="$_harness_here/xdisplays.py"
[ -v _harness_spawned ] || declare -ga _harness_spawned=()

# ---- Time

# The clock in milliseconds into _harness_now, without starting a process.
_harness_clock() {
    local micro=${EPOCHREALTIME/[.,]/}
    _harness_now=$((10#$micro / 1000))
}
harness_now_ms() { _harness_clock; echo "$_harness_now"; }

# SECONDS (whole, or with decimals: milliseconds count) into milliseconds, in _harness_ms.
_harness_to_ms() {
    [[ $1 =~ ^([0-9]+)?(\.([0-9]*))?$ && -n $1 && $1 != . ]] || {
        echo "harness: '$1' is not a number of seconds" >&2
        return 2
    }
    local fraction="${BASH_REMATCH[3]}000"
    _harness_ms=$((10#${BASH_REMATCH[1]:-0} * 1000 + 10#${fraction:0:3}))
}

wait_until() {
    _harness_to_ms "$1" || return 2
    shift
    local step=${HARNESS_POLL_MS:-50} deadline
    _harness_clock
    deadline=$((_harness_now + _harness_ms))
    local pause
    printf -v pause '%d.%03d' $((step / 1000)) $((step % 1000))
    until "$@"; do
        _harness_clock
        [ "$_harness_now" -ge "$deadline" ] && return 1
        sleep "$pause"
    done
}

# ---- Processes

# Runs COMMAND in the background, leading a process group of its own: under job
# control bash makes one for every job, otherwise setsid does (without forking,
# so $! is the command's own pid).
_harness_background() {
    if [[ $- == *m* ]]; then
        "$@" &
    else
        setsid "$@" &
    fi
    HARNESS_PID=$!
}

harness_spawn() {
    _harness_background "$@"
    _harness_spawned+=("$HARNESS_PID")
}

# Whether PID has ended (gone, or a zombie waiting for its parent).
_harness_ended() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
    stat=${stat##*) }
    [ "${stat%% *}" = Z ]
}

# The processes below PID, by parent, deepest last.
_harness_descendants() {
    ps -e -o pid=,ppid= | awk -v root="$1" '
        { parent[$1] = $2; order[NR] = $1 }
        END { below[root] = 1
              do { more = 0
                   for (i = 1; i <= NR; i++) { p = order[i]; if (!(p in below) && (parent[p] in below)) { below[p] = 1; more = 1; print p } } }
              while (more) }'
}

# (Every function here keeps going past what has already ended, and returns 0
# where it is done, so that it also serves scripts that set -e.)
_harness_signal() {  # SIGNAL PID GROUP_OR_TREE
    local signal=$1 pid=$2 child
    if [ "$3" = group ]; then
        kill "-$signal" -- "-$pid" 2>/dev/null || true
    else
        for child in $(_harness_descendants "$pid"); do kill "-$signal" "$child" 2>/dev/null || true; done
        kill "-$signal" "$pid" 2>/dev/null || true
    fi
}

harness_end_process() {
    local pid=$1 signal=${2:-KILL} stat how=tree
    [ -n "$pid" ] || return 0
    read -r stat 2>/dev/null <"/proc/$pid/stat" || return 0
    stat=${stat##*) }
    read -r _ _ stat _ <<<"$stat"  # the process group
    [ "$stat" = "$pid" ] && how=group
    _harness_signal "$signal" "$pid" "$how"
    if [ "$signal" != KILL ] && ! wait_until 5 _harness_ended "$pid"; then
        _harness_signal KILL "$pid" "$how"
    fi
    # Whatever of the group outlived its leader goes too.
    [ "$how" = group ] && { kill -KILL -- "-$pid" 2>/dev/null || true; }
    wait "$pid" 2>/dev/null || true  # reaps it if it is this shell's child
    return 0
}

harness_adopt() { _harness_spawned+=("$1"); }

harness_end_spawned() {
    local pid
    for pid in "${_harness_spawned[@]}"; do harness_end_process "$pid" "${1:-KILL}"; done
    _harness_spawned=()
}

harness_mark() { [ -z "${FALDUNE_TEST_RUN:-}" ] || echo "FALDUNE_TEST_RUN=$FALDUNE_TEST_RUN"; }

harness_survivors() {
    local mark=$1 pid file ancestors=" " stat
    # This shell and its ancestors carry the mark too: they are not left behind.
    pid=$BASHPID
    while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
        ancestors+="$pid "
        read -r stat 2>/dev/null <"/proc/$pid/stat" || break
        stat=${stat##*) }
        read -r _ pid _ <<<"$stat"
    done
    for file in $(grep -lxzF -- "$mark" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [[ $ancestors == *" $pid "* ]] && continue
        _harness_ended "$pid" && continue  # the grep itself, or a zombie
        echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
}

# ---- The display (tests/harness/xdisplays.py: the one allocator, also for Python tests)

# Whether the Xvfb of PID answers on DISPLAY, or has already exited.
_harness_xvfb_settled() { _harness_ended "$1" || xdpyinfo -display "$2" >/dev/null 2>&1; }

# Another server taking the same number at the same moment makes ours exit:
# the answer counts only while our own process is alive; then another number.
harness_start_xvfb() {
    local screen=$1 log=$2 attempt number
    shift 2
    for attempt in 1 2 3 4 5 6 7 8; do
        number=$(/usr/bin/python3 "$_harness_displays" free) || return
        _harness_background Xvfb ":$number" -screen 0 "$screen" -nolisten tcp -noreset "$@" >"$log" 2>&1
        if wait_until 10 _harness_xvfb_settled "$HARNESS_PID" ":$number" && ! _harness_ended "$HARNESS_PID"; then
            HARNESS_XVFB_PID=$HARNESS_PID
            _harness_display=$number
            [ -z "${FALDUNE_TEST_RUN:-}" ] || /usr/bin/python3 "$_harness_displays" started "$number" "$HARNESS_PID"
            export DISPLAY=":$number"
            return 0
        fi
        /usr/bin/python3 "$_harness_displays" stop "$HARNESS_PID" "$number"
        wait "$HARNESS_PID" 2>/dev/null
    done
    echo "harness: Xvfb did not start in 8 tries, the last on :$number (its log: $log)" >&2
    return 1
}

harness_stop_xvfb() {
    if [ $# = 2 ]; then
        /usr/bin/python3 "$_harness_displays" stop "$1" "$2"
        [ "$1" != "${HARNESS_XVFB_PID:-}" ] || HARNESS_XVFB_PID=""
        return 0
    fi
    [ -n "${HARNESS_XVFB_PID:-}" ] || return 0
    /usr/bin/python3 "$_harness_displays" stop "$HARNESS_XVFB_PID" "$_harness_display"
    HARNESS_XVFB_PID=""
}

# ---- Pictures

screenshot() { import -window "${2:-root}" "$1" 2>/dev/null; }
screenshot_root() { screenshot "$1" root; }
window_picture() { /usr/bin/python3 "$_harness_pictures" window "$2" "$1"; }
image_stats() { /usr/bin/python3 "$_harness_pictures" stats "$1"; }
region_mean() { /usr/bin/python3 "$_harness_pictures" mean "$@"; }
region_max() { /usr/bin/python3 "$_harness_pictures" max "$@"; }
picture_difference() { /usr/bin/python3 "$_harness_pictures" difference "$@"; }
lit_columns() { /usr/bin/python3 "$_harness_pictures" lit "$@"; }
picture_lit() {
    local shot mean=""
    shot=$(mktemp --suffix=.png /tmp/faldune-poll.XXXXXX) || return 1
    screenshot "$shot" "${6:-root}" && mean=$(region_mean "$shot" "$2" "$3" "$4" "$5")
    rm -f "$shot"
    [ -n "$mean" ] && awk -v mean="$mean" -v floor="$1" 'BEGIN { exit !(mean >= floor) }'
}

# ---- Checks

_harness_failures=0
_harness_passes=0
pass() { echo "PASS: $*"; _harness_passes=$((_harness_passes + 1)); }
fail() { echo "FAIL: $*"; _harness_failures=$((_harness_failures + 1)); }
expect_eq() { if [ "$2" = "$3" ]; then pass "$1 ($3)"; else fail "$1: expected '$2', got '$3'"; fi; }
expect_true() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }
expect_false() { local what=$1; shift; if "$@"; then fail "$what"; else pass "$what"; fi; }
ok() { [ "$_harness_failures" -eq 0 ]; }
finish() {
    if ! ok; then echo "== $_harness_failures check(s) failed"; exit 1; fi
    echo "== all $_harness_passes checks passed"
    exit 0
}

run_rows() {
    local run=$1 row logs ok
    shift
    logs=$(mktemp -d "${FALDUNE_RUN_DIR:-/tmp}/faldune-rows.XXXXXX") || return 1  # an environment's scratch folder goes with it
    local -A pids=()
    for row in "$@"; do
        ( trap - EXIT; "$run" "$row" ) >"$logs/${row%%|*}.log" 2>&1 &
        pids[${row%%|*}]=$!
    done
    for row in "$@"; do
        row=${row%%|*}
        wait "${pids[$row]}" && ok=1 || ok=0
        sed "s/^/[$row] /" "$logs/$row.log"
        _harness_passes=$((_harness_passes + $(grep -c '^PASS: ' "$logs/$row.log")))  # a row's checks count too
        [ "$ok" = 1 ] || fail "row $row"
    done
    rm -rf "$logs"
}
