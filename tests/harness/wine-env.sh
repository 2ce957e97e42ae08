# shellcheck shell=bash
# Wine test harness for Faldune: its own Xvfb display and Wine prefix per run.
# Source it from bash; it changes nothing until wine_env_start is called.
#
#   source tests/harness/wine-env.sh
#   wine_env_start                 # display, prefix, persistent wineserver; trap cleans up
#   wine_run 20 "$FALDUNE_SCR" /x && rc=0 || rc=$?
#   wine_env_stop                  # also runs by itself when the shell exits
#
# A script that sources this file inside an environment that is already running
# (FALDUNE_WINE_ENV=1 exported by an outer wine_env_start, e.g. scripts/test.sh
# around ctest) reuses that display and prefix and cleans up only the programs
# it started itself, unless FALDUNE_OWN_WINE_ENV=1 asks for an environment of
# its own (every end-to-end test does, so that ctest can run them side by side).
# An environment is torn down even when its shell is killed: a guard process
# waits for the shell to end and then ends the prefix's wineserver and Xvfb.
#
# Environment exported by wine_env_start:
#   DISPLAY            the harness's own Xvfb display (1024x768, 24 bits)
#   WINEPREFIX         a fresh prefix copied from a booted template
#   WINEDEBUG=-all  WINEDLLOVERRIDES="mscoree,mshtml="
#   FALDUNE_WINE_ENV=1 an environment is running
#   FALDUNE_RUN_DIR    scratch folder of this environment (logs, screenshots)
#   FALDUNE_SOURCE_DIR the repository; FALDUNE_WIN_BUILD the Windows build folder
#   FALDUNE_SCR        path of faldune.scr in the Windows build
#   FALDUNE_E2E_BIN    folder of the end-to-end helper programs (list_windows.exe, preview_host.exe)
#   FALDUNE_WIN32_TESTS path of faldune_win32_tests.exe in the Win32 tests' build
#   FALDUNE_SETTINGS_KEY the saver's registry key as `wine reg` takes it (set on sourcing,
#                      from the Windows build's generated/faldune_product.sh)
# Inputs (optional): FALDUNE_WIN_BUILD (default build/win), FALDUNE_WIN_TESTS_BUILD
# (default build/win-tests), FALDUNE_WINE_TEMPLATE
# (default build/wine-template), FALDUNE_SCREEN (default 1024x768x24),
# FALDUNE_DISPLAYS (the display numbers to pick from, default 100-899; see harness_core.sh),
# FALDUNE_XVFB_ARGS (more arguments for Xvfb, split at blanks, e.g. "-extension GLX"
# for a display without OpenGL), FALDUNE_MONITORS (monitor layout, below). A running
# environment is reused only if it was started with the same FALDUNE_SCREEN,
# FALDUNE_XVFB_ARGS and FALDUNE_MONITORS; otherwise the script gets a display and
# prefix of its own. FALDUNE_OWN_WINE_ENV=1: never reuse an outer environment.
#
# Several monitors: FALDUNE_MONITORS="NAME GEOMETRY OUTPUT;..." lists RandR monitors
# as `xrandr --setmonitor` takes them, the primary first, e.g. with
# FALDUNE_SCREEN=1824x768x24:
#   "LEFT 1024/271x768/203+0+0 screen;RIGHT 800/211x600/158+1024+0 none"
# Wine reads the layout only when the prefix's wineserver starts.
#
# Functions (return codes, not output, report success unless noted):
#   wine_env_start / wine_env_stop
#   wine_env_paths                sets the FALDUNE_* paths and WINE* settings only (no display, no prefix)
#   wine_env_make_prefix DIR      copies the booted template prefix (made on first use) to DIR
#   wine_env_own_display          a display of the calling (sub)shell's own, for one that sends input
#                                 beside others; ended by wine_env_stop
#   wine_run SECONDS PROGRAM [ARGS...]   runs PROGRAM under wine and timeout; returns its
#                                 exit code's low 8 bits (-1 reads 255; 124 = timed out).
#                                 Output goes to $FALDUNE_RUN_DIR/last-run.log.
#   wine_start PROGRAM [ARGS...]  starts it in the background, in a process group of its own,
#                                 and sets WINE_PID (call it in the script's own shell, not in
#                                 $(...), so wine_wait works)
#   wine_wait PID SECONDS         waits for a started program; returns its exit code, or
#                                 124 after killing its process group when it outlives SECONDS
#   wine_alive PID                whether a started program still runs
#   wine_log PID                  prints a started program's output
#   wait_for_gl_surface SECONDS SIZE   polls until an off-screen OpenGL surface of SIZE (WxH) exists
#   wait_for_painting SECONDS SIZE     polls until that surface's picture changes: the program draws frames
#   gl_surfaces                   prints "XID WIDTHxHEIGHT" of every off-screen OpenGL surface
#   capture_gl FILE [WxH]         saves the whole picture of an off-screen OpenGL surface (the
#                                 one of that size, else the largest), WxH pixels: Wine keeps
#                                 child-window GL in a window at (-1,-1), read past the screen
#   capture_gl_changed REFERENCE FILE WxH   capture_gl into FILE; succeeds if it differs from REFERENCE
#                                 (poll it with wait_until to see that frames keep coming)
#   screenshot_with_gl FILE X Y [WxH]  root screenshot with the GL surface pasted at screen (X,Y)
#   send_key KEY / mouse_move X Y / mouse_click BUTTON   xdotool input on the display
#   reg_query KEY VALUE           prints the value's data as `wine reg query` shows it; fails
#                                 when absent. reg_add KEY VALUE TYPE DATA; reg_delete_key KEY
#   windows_list                  prints the top-level windows (list_windows.exe): one line
#                                 "hwnd=.. pid=.. visible=0|1 topmost=0|1 rect=L,T,R,B class=".." title=".."
#   screen_settle [SECONDS]       sleeps the ~4 s after a start during which Wine delays input;
#                                 only for checks that input changes nothing (otherwise send the
#                                 input at once and poll for its effect: late input still arrives)
# and everything of harness_core.sh (waits, processes, the display, pictures, the checks
# and ok / finish), which documents it.

_wine_env_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$_wine_env_here/harness_core.sh"
FALDUNE_SOURCE_DIR="${FALDUNE_SOURCE_DIR:-$(cd "$_wine_env_here/../.." && pwd)}"
# The saver's settings key (FALDUNE_SETTINGS_KEY) and the product's other names,
# as the Windows build's configuration wrote them; read again by wine_env_paths.
_wine_env_product_names() {
    local names="${FALDUNE_WIN_BUILD:-$FALDUNE_SOURCE_DIR/build/win}/generated/faldune_product.sh"
    # shellcheck source=/dev/null
    if [ -f "$names" ]; then source "$names" && export FALDUNE_SETTINGS_KEY; fi
}
_wine_env_product_names
_wine_env_template_version=1   # bump when the template's contents change
_wine_env_owner=0              # 1 when this shell started the display and prefix
_wine_env_xvfb=""              # "PID NUMBER" of the environment's Xvfb
_wine_env_own_display=""       # wine_env_own_display's
_wine_env_guard_pid=""
declare -gA _wine_env_logs=()

_wine_env_log() { echo "wine-env: $*" >&2; }

wine_env_paths() {
    export FALDUNE_SOURCE_DIR
    export FALDUNE_WIN_BUILD="${FALDUNE_WIN_BUILD:-$FALDUNE_SOURCE_DIR/build/win}"
    export FALDUNE_SCR="$FALDUNE_WIN_BUILD/faldune.scr"
    export FALDUNE_E2E_BIN="$FALDUNE_WIN_BUILD/tests/e2e"
    export FALDUNE_WIN_TESTS_BUILD="${FALDUNE_WIN_TESTS_BUILD:-$FALDUNE_SOURCE_DIR/build/win-tests}"
    export FALDUNE_WIN32_TESTS="$FALDUNE_WIN_TESTS_BUILD/tests/win32/faldune_win32_tests.exe"
    _wine_env_product_names
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

_wine_env_start_xvfb() {
    # shellcheck disable=SC2086  # the extra arguments are split on purpose
    harness_start_xvfb "${FALDUNE_SCREEN:-1024x768x24}" "$FALDUNE_RUN_DIR/xvfb.log" ${FALDUNE_XVFB_ARGS:-} || return 1
    _wine_env_xvfb="$HARNESS_XVFB_PID ${DISPLAY#:}"
}

# A booted prefix with Wine's fonts and the settings for unattended runs,
# built once per build folder and copied for every run (a copy takes ~1 s, a boot ~10 s).
_wine_env_template() {
    local template="${FALDUNE_WINE_TEMPLATE:-$FALDUNE_SOURCE_DIR/build/wine-template}"
    local stamp="template $_wine_env_template_version, $(wine --version 2>/dev/null)"
    mkdir -p "$(dirname "$template")"
    (
        flock 9
        if [ -f "$template/.faldune-stamp" ] && [ "$(cat "$template/.faldune-stamp")" = "$stamp" ]; then
            exit 0
        fi
        _wine_env_log "booting a template prefix in $template (once)"
        rm -rf "$template"
        export WINEPREFIX="$template"
        wineboot -i >/dev/null 2>&1 || exit 1
        mkdir -p "$template/drive_c/windows/Fonts"
        cp /usr/share/wine/fonts/* "$template/drive_c/windows/Fonts/" 2>/dev/null
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || exit 1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || exit 1
        wineserver -w
        echo "$stamp" >"$template/.faldune-stamp"
    ) 9>"$template.lock" || { _wine_env_log "could not boot the template prefix"; return 1; }
    _wine_env_template_dir="$template"
}

# Sets up FALDUNE_MONITORS on the display (kept by Xvfb's -noreset after the
# xrandr client leaves), and makes the prefix see them through Xinerama instead of
# RandR outputs, before its wineserver starts for good.
_wine_env_monitors() {
    local monitor monitors count
    IFS=';' read -ra monitors <<<"$FALDUNE_MONITORS"
    for monitor in "${monitors[@]}"; do
        # shellcheck disable=SC2086
        xrandr --setmonitor $monitor >/dev/null || { _wine_env_log "xrandr --setmonitor $monitor failed"; return 1; }
    done
    count=$(xrandr --listmonitors | sed -n 's/^Monitors: //p')
    [ "$count" = "${#monitors[@]}" ] || { _wine_env_log "the display shows $count monitors, not ${#monitors[@]}"; return 1; }
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1 || return 1
    wineserver -k >/dev/null 2>&1
    timeout 10 wineserver -w >/dev/null 2>&1
    return 0
}

wine_env_make_prefix() {
    wine_env_paths
    _wine_env_template || return 1
    cp -a "$_wine_env_template_dir" "$1"
}

# What the display is made of; an environment serves only scripts asking for the same.
_wine_env_display_setup() {
    echo "screen=${FALDUNE_SCREEN:-1024x768x24} xvfb=${FALDUNE_XVFB_ARGS:-} monitors=${FALDUNE_MONITORS:-}"
}

wine_env_start() {
    wine_env_paths
    if [ "${FALDUNE_OWN_WINE_ENV:-0}" != 1 ] && [ "${FALDUNE_WINE_ENV:-0}" = 1 ] && [ -n "${DISPLAY:-}" ] &&
        [ -d "${WINEPREFIX:-/nonexistent}" ] && [ "${FALDUNE_DISPLAY_SETUP:-}" = "$(_wine_env_display_setup)" ] &&
        xdpyinfo >/dev/null 2>&1; then
        trap '_wine_env_exit' EXIT
        trap 'exit 130' INT TERM
        return 0
    fi
    FALDUNE_RUN_DIR="$(mktemp -d /tmp/faldune-wine.XXXXXX)" || return 1
    export FALDUNE_RUN_DIR
    _wine_env_owner=1
    trap '_wine_env_exit' EXIT
    trap 'exit 130' INT TERM
    _wine_env_start_xvfb || return 1
    export FALDUNE_DISPLAY_SETUP="$(_wine_env_display_setup)"
    _wine_env_template || return 1
    wine_env_make_prefix "$FALDUNE_RUN_DIR/prefix" || return 1
    export WINEPREFIX="$FALDUNE_RUN_DIR/prefix"
    [ -z "${FALDUNE_MONITORS:-}" ] || _wine_env_monitors || return 1
    wineserver -p </dev/null >/dev/null 2>&1 || return 1
    _wine_env_start_guard
    # The first Wine program of a prefix starts its service processes, which
    # keep the standard handles they inherit: start them here with none, so no
    # caller waiting for a program's output (ctest) waits for them too.
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1
    export FALDUNE_WINE_ENV=1
}

# A process of its own session, out of reach of a kill of the caller's process
# group or tree (it is nobody's child: the subshell that starts it ends at once)
# and holding none of its output, that waits for this shell to end and then
# ends the wineservers of its prefix and of any other prefix made in the
# scratch folder, which takes every Wine process of those prefixes with them,
# and Xvfb, and removes the scratch folder. wine_env_stop does all that itself
# and then ends the guard, which also ends by itself within a second once the
# scratch folder is gone.
_wine_env_start_guard() {
    local shell=$BASHPID  # read here: inside the background command below it would be the guard's own
    _wine_env_guard_pid=$(
        setsid bash -c 'shell=$1 prefix=$2 xvfb=$3 run_dir=$4 displays=$5
            while kill -0 "$shell" 2>/dev/null && [ -d "$run_dir" ]; do sleep 1; done
            [ -d "$run_dir" ] || exit 0
            for other in "$run_dir"/*/; do  # prefixes a script made beside its own
                [ -f "$other/system.reg" ] && [ "${other%/}" != "$prefix" ] && WINEPREFIX="${other%/}" wineserver -k
            done
            WINEPREFIX="$prefix" wineserver -k
            timeout 10 env WINEPREFIX="$prefix" wineserver -w
            # Ends it, or, killed with the script, clears the lock and socket it left.
            pid=${xvfb% *}
            if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] || [ ! -e "/proc/$pid" ]; then
                /usr/bin/python3 "$displays" stop $xvfb
            fi
            rm -rf "$run_dir"' faldune-wine-guard "$shell" "$WINEPREFIX" "$_wine_env_xvfb" "$FALDUNE_RUN_DIR" \
            "$_wine_env_here/xdisplays.py" \
            </dev/null >/dev/null 2>&1 &
        echo $!)
}

# A display of this shell's own, for a subshell that sends input beside others
# on the shared display (one row of a table): its keys then reach its own
# windows only. Call it before the shell's prefix starts its first program;
# wine_env_stop ends it.
wine_env_own_display() {
    local parents=$_wine_env_xvfb
    _wine_env_start_xvfb || return 1
    _wine_env_own_display=$_wine_env_xvfb
    _wine_env_xvfb=$parents
}

# Ends the programs this shell started and its own display, then, if it made
# the environment, the prefix's wineserver (and with it every Wine process of
# that prefix) and Xvfb.
wine_env_stop() {
    harness_end_spawned KILL
    if [ -n "$_wine_env_own_display" ]; then
        harness_stop_xvfb $_wine_env_own_display
        _wine_env_own_display=""
    fi
    [ "$_wine_env_owner" = 1 ] || return 0
    _wine_env_owner=0
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1 || true
        timeout 10 wineserver -w >/dev/null 2>&1 || true
    fi
    [ -z "$_wine_env_xvfb" ] || harness_stop_xvfb $_wine_env_xvfb
    _wine_env_xvfb=""
    [ -n "${FALDUNE_RUN_DIR:-}" ] && [ -d "$FALDUNE_RUN_DIR" ] && rm -rf "$FALDUNE_RUN_DIR"
    if [ -n "$_wine_env_guard_pid" ]; then
        kill -- "-$_wine_env_guard_pid" 2>/dev/null || true
        _wine_env_guard_pid=""
    fi
    unset FALDUNE_WINE_ENV
}

_wine_env_exit() {
    local status=$?
    wine_env_stop
    exit "$status"
}

wine_run() {
    local seconds=$1
    shift
    timeout -k 5 "$seconds" wine "$@" >"$FALDUNE_RUN_DIR/last-run.log" 2>&1
}

wine_start() {
    local log="$FALDUNE_RUN_DIR/wine-start-$BASHPID-${#_harness_spawned[@]}.log"  # rows in subshells apart
    harness_spawn wine "$@" >"$log" 2>&1
    WINE_PID=$HARNESS_PID
    _wine_env_logs[$WINE_PID]=$log
}

wine_alive() { ! _harness_ended "$1"; }

wine_wait() {
    if ! wait_until "$2" _harness_ended "$1"; then
        harness_end_process "$1" KILL
        return 124
    fi
    wait "$1"
}

wine_log() { cat "${_wine_env_logs[$1]:-/dev/null}" 2>/dev/null; }

screen_settle() { sleep "${1:-4}"; }

# Here-strings rather than pipes into early-exiting readers: the harness also
# serves scripts that set -o pipefail.
_wine_env_has_surface() { grep -q " $1\$" <<<"$(gl_surfaces)"; }
wait_for_gl_surface() { wait_until "$1" _wine_env_has_surface "$2"; }

capture_gl_changed() { capture_gl "$2" "$3" && ! cmp -s "$1" "$2"; }
wait_for_painting() {
    local first="$FALDUNE_RUN_DIR/painting-first.png" next="$FALDUNE_RUN_DIR/painting-next.png"
    wait_until "$1" capture_gl "$first" "$2" && wait_until "$1" capture_gl_changed "$first" "$next" "$2"
}

gl_surfaces() {
    # Wine's off-screen GL holders: 1x1 windows at (-1,-1) whose one child is the surface.
    xwininfo -root -tree 2>/dev/null | awk '
        function indent(line) { match(line, /^ */); return RLENGTH }
        /1x1\+-1\+-1/ { holder = indent($0); next }
        holder && indent($0) > holder && /^ *0x[0-9a-f]+ / {
            for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, "+"); print $1, g[1]; break }
            next }
        holder && indent($0) > holder { next }
        { holder = 0 }'
}

capture_gl() {
    local file=$1 size=${2:-} id
    if [ -n "$size" ]; then
        id=$(awk -v s="$size" '$2 == s { print $1; exit }' <<<"$(gl_surfaces)")
    else
        id=$(awk '{ split($2, d, "x"); a = d[1] * d[2]; if (a > best) { best = a; id = $1 } } END { print id }' <<<"$(gl_surfaces)")
    fi
    [ -n "$id" ] || return 1
    window_picture "$file" "$id" 2>/dev/null
}

screenshot_with_gl() {
    local file=$1 x=$2 y=$3 size=${4:-}
    local root="$FALDUNE_RUN_DIR/compose-root.png" gl="$FALDUNE_RUN_DIR/compose-gl.png"
    screenshot_root "$root" || return 1
    if capture_gl "$gl" "$size"; then
        convert "$root" "$gl" -geometry "+$x+$y" -composite "$file"
    else
        cp "$root" "$file"
    fi
}

send_key() { xdotool key "$@"; }
mouse_move() { xdotool mousemove "$1" "$2"; }
mouse_click() { xdotool click "$1"; }

reg_query() {
    local out
    out=$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r') || return 1
    echo "$out" | awk -v v="$2" 'tolower($1) == tolower(v) { $1 = ""; $2 = ""; sub(/^ +/, ""); print; found = 1 } END { exit !found }'
}
reg_add() { wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1; }
reg_delete_key() { wine reg delete "$1" /f >/dev/null 2>&1 || true; }

windows_list() { wine "$FALDUNE_E2E_BIN/list_windows.exe" 2>/dev/null | tr -d '\r'; }
