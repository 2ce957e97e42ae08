#!/usr/bin/env bash
# No argument opens dialog 2003 without an owner; "/c:HWND", as the Display
# control panel sends it, opens it owned by the foreground window. Escape ends
# the dialog, and the process exits with the dialog's result, 1.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

dialog_line() { windows_list | grep 'visible=1 .*class="#32770"'; }
# Dialog 2003 is 333 x 181 dialog units of 8-point "MS Sans Serif": 500 x 294 pixels.
dialog_size() { sed -n 's/.* rect=\([-0-9]*\),\([-0-9]*\),\([-0-9]*\),\([-0-9]*\) .*/\1 \2 \3 \4/p' <<<"$1" |
    awk '{ print $3 - $1 "x" $4 - $2 }'; }

wine_start "$FALDUNE_SCR"
saver=$WINE_PID
wait_until 15 dialog_line >/dev/null
line=$(dialog_line)
echo "$line"
expect_true "no argument opens a dialog" test -n "$line"
expect_eq "the dialog is template 2003's size" 500x294 "$(dialog_size "$line")"
expect_true "the dialog has no owner" grep -q ' parent=0 ' <<<"$line"
send_key Escape
wine_wait "$saver" 10 && rc=0 || rc=$?
expect_eq "Escape ends the dialog; exit code" 1 "$rc"

wine_start "$FALDUNE_E2E_BIN/preview_host.exe" "$(winepath -w "$FALDUNE_SCR")" 20 50 50 200 100 "/c:%lu"
host=$WINE_PID
wait_until 15 dialog_line >/dev/null
host_window=$(wine_log "$host" | sed -n 's/^host=\([0-9]*\) .*/\1/p')
line=$(dialog_line)
echo "$line"
expect_eq "/c:HWND opens the dialog" 500x294 "$(dialog_size "$line")"
expect_true "the dialog is owned by the foreground window" grep -q " parent=$host_window " <<<"$line"
send_key Escape
wine_wait "$host" 30
expect_eq "Escape ends the /c dialog; exit code" "saver ended early exit=1" "$(wine_log "$host" | tr -d '\r' | tail -n 1)"
finish
