#!/usr/bin/env bash
# make run-wine: builds faldune.scr and shows it under Wine.
#   scripts/run-wine.sh [/s | /p | /c]      (MODE=... in make; default /s)
# With an X display (DISPLAY set and answering): full screen until input closes
# it (/s), the preview in a small host window for FALDUNE_PREVIEW_SECONDS
# (default 20) (/p), or the settings dialog (/c). Settings persist in the
# prefix FALDUNE_RUN_PREFIX (default build/wine-run), made on the first run.
# Without a display: runs the mode on a private Xvfb and prefix until its
# picture has been drawn, and saves that picture as faldune-wine-s.png (the
# screen), -p.png (the host window) or -c.png (the dialog) in
# FALDUNE_RUN_PICTURES (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

case "${1:-/s}" in
    /s | -s | s | /S | -S | S) mode=s ;;
    /p | -p | p | /P | -P | P) mode=p ;;
    /c | -c | c | /C | -C | C) mode=c ;;
    *) echo "run-wine: MODE must be /s, /p or /c, not '$1'" >&2; exit 2 ;;
esac

scripts/install-deps.sh
scripts/build.sh windows faldune preview_host list_windows

source tests/harness/wine-env.sh
wine_env_paths

# The preview host's window, as the Display control panel's small monitor.
host_x=100 host_y=100 host_width=304 host_height=224

# The dialog always ends with 1, whichever button closed it.
exit_code() {
    local rc=$1
    if [ "$mode" = c ] && [ "$rc" = 1 ]; then return 0; fi
    [ "$rc" = 0 ] || echo "run-wine: /$mode ended with exit code $rc" >&2
    return "$rc"
}

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    prefix=${FALDUNE_RUN_PREFIX:-$PWD/build/wine-run}
    if [ ! -f "$prefix/system.reg" ]; then
        [ ! -e "$prefix" ] || { echo "run-wine: $prefix is not a Wine prefix; remove it to make a new one" >&2; exit 1; }
        # Made beside it and renamed, so that a run cut short leaves no half-made
        # prefix, and of two first runs at once one takes the other's.
        mkdir -p "$(dirname "$prefix")"
        partial="$prefix.new.$$"
        trap 'rm -rf "$partial"' EXIT
        trap 'exit 130' INT TERM
        wine_env_make_prefix "$partial"
        mv -T "$partial" "$prefix" 2>/dev/null || rm -rf "$partial"
        trap - EXIT INT TERM
    fi
    export WINEPREFIX="$prefix"
    case "$mode" in
        s) wine "$FALDUNE_SCR" /s && rc=0 || rc=$? ;;
        p) wine "$FALDUNE_E2E_BIN/preview_host.exe" "$(winepath -w "$FALDUNE_SCR")" "${FALDUNE_PREVIEW_SECONDS:-20}" \
               "$host_x" "$host_y" "$host_width" "$host_height" && rc=0 || rc=$? ;;
        c) wine "$FALDUNE_SCR" /c && rc=0 || rc=$? ;;
    esac
    exit_code "$rc"
    exit
fi

echo "No X display: running /$mode on a private Xvfb and saving its picture."
pictures=${FALDUNE_RUN_PICTURES:-$PWD/build}
mkdir -p "$pictures"
shot="$pictures/faldune-wine-$mode.png"
wine_env_start

# Whether the surface of SIZE has brightened to a mean of MEAN (0..255): the tube starts dark.
surface_lit() {
    capture_gl "$FALDUNE_RUN_DIR/poll.png" "$2" || return 1
    local mean
    read -r _ _ mean _ <<<"$(image_stats "$FALDUNE_RUN_DIR/poll.png")"
    awk -v mean="$mean" -v floor="$1" 'BEGIN { exit !(mean >= floor) }'
}

# The visible 500x294 dialog's "LEFT TOP".
dialog_at() {
    sed -n '/visible=1/s/.*rect=\([-0-9]*\),\([-0-9]*\),\([-0-9]*\),\([-0-9]*\).*/\1 \2 \3 \4/p' <<<"$(windows_list)" |
        awk '$3 - $1 == 500 && $4 - $2 == 294 && !shown { print $1, $2; shown = 1 }'
}
dialog_shown() { [ -n "$(dialog_at)" ]; }
# The dialog's picture into FILE; succeeds once it is the same as the last one
# (its knobs are drawn on a timer after it shows).
dialog_settled() {
    local file=$1 left top
    read -r left top <<<"$(dialog_at)"
    [ -n "$left" ] || return 1
    [ -f "$file" ] && mv "$file" "$file.last"
    screenshot_root "$FALDUNE_RUN_DIR/root.png" &&
        convert "$FALDUNE_RUN_DIR/root.png" -crop "500x294+$left+$top" +repage "$file" &&
        cmp -s "$file" "$file.last"
}

case "$mode" in
    s)
        wine_start "$FALDUNE_SCR" /s
        program=$WINE_PID
        wait_for_gl_surface 30 1024x738 || { echo "run-wine: the saver showed no picture" >&2; exit 1; }
        wait_until 20 surface_lit 38 1024x738 || true
        screenshot_with_gl "$shot" 0 0 1024x738
        send_key Escape
        ;;
    p)
        wine_start "$FALDUNE_E2E_BIN/preview_host.exe" "$(winepath -w "$FALDUNE_SCR")" 60 \
            "$host_x" "$host_y" "$host_width" "$host_height"
        program=$WINE_PID
        wait_for_gl_surface 30 "${host_width}x$((host_height - 30))" ||
            { echo "run-wine: the preview showed no picture" >&2; exit 1; }
        wait_until 20 surface_lit 38 "${host_width}x$((host_height - 30))" || true
        screenshot_with_gl "$FALDUNE_RUN_DIR/screen.png" "$host_x" "$host_y" "${host_width}x$((host_height - 30))"
        convert "$FALDUNE_RUN_DIR/screen.png" -crop "${host_width}x${host_height}+$host_x+$host_y" +repage "$shot"
        ;;
    c)
        wine_start "$FALDUNE_SCR" /c
        program=$WINE_PID
        wait_until 30 dialog_shown || { echo "run-wine: no dialog appeared" >&2; exit 1; }
        wait_until 10 dialog_settled "$FALDUNE_RUN_DIR/dialog.png" || true
        cp "$FALDUNE_RUN_DIR/dialog.png" "$shot"
        send_key Escape
        ;;
esac
# The preview ends with the environment, as the control panel's closing ends it.
if [ "$mode" != p ]; then
    wine_wait "$program" 15 && rc=0 || rc=$?
    exit_code "$rc" || exit
fi
echo "Picture of /$mode saved to $shot"
