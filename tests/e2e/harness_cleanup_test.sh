#!/usr/bin/env bash
# The harness tears an environment down even when the script that made it is
# killed outright (as ctest kills a test that runs out of time): its Xvfb, the
# prefix's wineserver and the Wine programs it ran end, and its scratch folder
# goes.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_paths
harness="$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
info=$(mktemp /tmp/faldune-cleanup-test.XXXXXX)
trap 'rm -f "$info"' EXIT

# A script that makes its environment, starts the saver, reports what it made
# and then blocks until it is killed.
FALDUNE_OWN_WINE_ENV=1 bash -c '
    source "$1"
    wine_env_start || exit 1
    wine_start "$FALDUNE_SCR" /s
    echo "$FALDUNE_RUN_DIR $_wine_env_xvfb_pid $WINE_PID"
    sleep 600' cleanup-test "$harness" >"$info" 2>/dev/null &
script=$!
reported() { [ -s "$info" ]; }
wait_until 60 reported || { fail "the script made no environment"; kill -9 "$script"; e2e_finish; }
read -r run_dir xvfb saver <"$info"
server=""
for proc in /proc/[0-9]*; do
    if tr '\0' '\n' <"$proc/cmdline" 2>/dev/null | head -n 1 | grep -q wineserver &&
        tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qx "WINEPREFIX=$run_dir/prefix"; then
        server=${proc#/proc/}
    fi
done
expect_true "the environment's Xvfb runs" kill -0 "$xvfb"
expect_true "the prefix's wineserver runs" test -n "$server"
expect_true "the saver runs" kill -0 "$saver"

kill -9 "$script"
wait "$script" 2>/dev/null
gone() { ! kill -0 "$1" 2>/dev/null || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]; }
expect_true "Xvfb ends after the script is killed" wait_until 20 gone "$xvfb"
expect_true "the wineserver ends" wait_until 20 gone "${server:-0}"
expect_true "the saver ends" wait_until 20 gone "$saver"
folder_gone() { [ ! -e "$run_dir" ]; }
expect_true "the scratch folder is removed" wait_until 20 folder_gone
e2e_finish
