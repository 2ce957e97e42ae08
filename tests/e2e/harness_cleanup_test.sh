#!/usr/bin/env bash
# The harness tears an environment down even when the script that made it is
# killed outright, whether as a shell or a supervisor ends a job (its process
# group) or as ctest ends a test that runs out of time (every process below
# it): its Xvfb, the prefix's wineserver and the Wine programs it ran end, its
# scratch folder goes, and nothing that the script started is left running.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_paths
harness="$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"

# One way of killing the script: "group" or "tree".
run_row() {
    local how=$1 info mark="FALDUNE_CLEANUP_ROW=$how.$$"
    info=$(mktemp /tmp/faldune-cleanup-test.XXXXXX)
    # A script that makes its environment, starts the saver, reports what it
    # made and then blocks in a command of its own until it is killed. Its
    # environment carries a mark that everything it starts inherits.
    _harness_background env "$mark" FALDUNE_OWN_WINE_ENV=1 bash -c '
        source "$1"
        wine_env_start || exit 1
        wine_start "$FALDUNE_SCR" /s
        echo "$FALDUNE_RUN_DIR $HARNESS_XVFB_PID $WINE_PID ${DISPLAY#:}"
        sleep 600' cleanup-test "$harness" >"$info" 2>/dev/null
    local script=$HARNESS_PID
    reported() { [ -s "$info" ]; }
    if ! wait_until 60 reported; then
        fail "the script made no environment"
        _harness_signal KILL "$script" group
        rm -f "$info"
        return 1
    fi
    read -r run_dir xvfb saver display <"$info"
    rm -f "$info"
    local server="" file
    for file in $(grep -lxzF "WINEPREFIX=$run_dir/prefix" /proc/[0-9]*/environ 2>/dev/null); do
        file=${file%/environ}
        [[ $(cat "$file/comm" 2>/dev/null) == wineserver* ]] && server=${file#/proc/}
    done
    expect_true "the environment's Xvfb runs" kill -0 "$xvfb"
    expect_true "the prefix's wineserver runs" test -n "$server"
    expect_true "the saver runs" kill -0 "$saver"

    _harness_signal KILL "$script" "$how"
    wait "$script" 2>/dev/null
    gone() { _harness_ended "$1"; }
    expect_true "Xvfb ends after the script's $how is killed" wait_until 20 gone "$xvfb"
    unlocked() { [ ! -e "/tmp/.X$display-lock" ] && [ ! -e "/tmp/.X11-unix/X$display" ]; }
    expect_true "and its display's lock and socket go, so the number stays free" wait_until 20 unlocked
    expect_true "the wineserver ends" wait_until 20 gone "${server:-0}"
    expect_true "the saver ends" wait_until 20 gone "$saver"
    folder_gone() { [ ! -e "$run_dir" ]; }
    expect_true "the scratch folder is removed" wait_until 60 folder_gone
    none_left() { [ -z "$(harness_survivors "$mark")" ]; }
    expect_true "nothing the script started is left" wait_until 20 none_left
    harness_survivors "$mark" | sed 's/^/left: /'
    ok
}

run_rows run_row group tree
finish
