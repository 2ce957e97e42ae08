#!/usr/bin/env bash
# A preview lives no longer than its host: a host window destroyed while the
# preview is still being made ends it quietly (exit code 0, or -1 when its
# surface could not be made any more, never an error box), and a host process
# killed with a signal takes the preview with it within 2 s.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

# Linux pid of this prefix's saver started with "/p HOST" (none when it is gone).
preview_pid() {
    local pid
    for pid in $(pgrep -u "$(id -u)" -f "faldune\.scr /p $1\$"); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
}
error_box_shown() { windows_list | grep -q 'title="Error Creating Window"'; }

# The host goes while the saver is making its windows. The host helper waits
# up to 10 s for the saver after its window is gone (exit 3 if it outlives it).
for life in 0.12 0.13 0.14 0.14 0.15 0.16; do
    wine_start "$FALDUNE_E2E_BIN/preview_host.exe" "$(winepath -w "$FALDUNE_SCR")" "$life"
    host=$WINE_PID
    box=0
    while wine_alive "$host"; do
        error_box_shown && box=1
        sleep 0.05
    done
    wine_wait "$host" 1 && rc=0 || rc=$?
    error_box_shown && box=1
    echo "host life $life s: $(wine_log "$host" | tr -d '\r' | tail -1)"
    expect_true "host destroyed after $life s: the preview exits with 0 or -1 (got $rc)" test "$rc" = 0 -o "$rc" = 255
    expect_eq "host destroyed after $life s: no error box" 0 "$box"
    if error_box_shown; then send_key Return; fi
done

# The host process is killed while the preview runs.
wine_start "$FALDUNE_E2E_BIN/preview_host.exe" "$(winepath -w "$FALDUNE_SCR")" 60
host=$WINE_PID
host_started() { wine_log "$host" | grep -q '^host='; }
wait_until 10 host_started
host_window=$(wine_log "$host" | sed -n 's/^host=\([0-9]*\) .*/\1/p')
preview_shown() { wine "$FALDUNE_E2E_BIN/list_windows.exe" "$host_window" | grep -q 'class="Faldune Saver Window"'; }
expect_true "the preview runs inside the host" wait_until 10 preview_shown
saver=$(preview_pid "$host_window")
expect_true "the preview process is found" test -n "$saver"
kill -9 "$host"
wait "$host" 2>/dev/null
gone() { [ -z "$(preview_pid "$host_window")" ]; }
expect_true "the preview is gone within 2 s of its host's process" wait_until 2 gone
for pid in $(preview_pid "$host_window"); do kill -9 "$pid"; done

finish
