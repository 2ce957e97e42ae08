#!/usr/bin/env bash
# The process's own command line decides: after the program's name (quoted, and
# holding a blank here), a control character or a byte from 0x80 up is a first
# letter like any other and ends the process with -1 (255), as does a preview
# asked for inside the desktop window. A run that wrongly starts the full-screen
# saver never ends by itself and shows as the timeout's 124.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

expect_refused() {
    local what=$1 rc
    shift
    wine_run 20 "$@" && rc=0 || rc=$?
    expect_eq "$what exits -1" 255 "$rc"
}

expect_refused "a control character (0x01) before s" "$FALDUNE_SCR" "$(printf '\001')s"
# Wine hands the argument over in the ANSI code page: the UTF-8 "é" arrives as the byte 0xE9.
LC_ALL=C.UTF-8 expect_refused "a byte 0xE9 before s" "$FALDUNE_SCR" "és"
LC_ALL=C.UTF-8 expect_refused "a byte 0xA0 before /s" "$FALDUNE_SCR" "$(printf '\302\240')/s"

desktop=$(wine "$FALDUNE_E2E_BIN/list_windows.exe" desktop | tr -d '\r')
expect_true "the desktop window's handle is known ($desktop)" test -n "$desktop"
expect_refused "/p with the desktop window's handle" "$FALDUNE_SCR" /p "$desktop"
expect_refused "/l with the desktop window's handle" "$FALDUNE_SCR" /l "$desktop"

# A quoted program name with a blank in it: the letters after the blank are
# still the name, and the "/p HWND" after it is read (the preview ends with its
# host, exit code 0; a name cut at the blank would read "s" and run full screen).
spaced="$FALDUNE_RUN_DIR/saver s"
mkdir -p "$spaced"
cp "$FALDUNE_SCR" "$spaced/faldune.scr"
expect_refused "/x after a quoted name holding a blank" "$spaced/faldune.scr" /x
wine_start "$FALDUNE_E2E_BIN/preview_host.exe" "$(winepath -w "$spaced/faldune.scr")" 2
wine_wait "$WINE_PID" 30 && rc=0 || rc=$?
expect_eq "a preview from a quoted name holding a blank ends with its host, exit code" 0 "$rc"
finish
