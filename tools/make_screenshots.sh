#!/usr/bin/env bash
# Makes the README's pictures from the Windows build, run under Wine and Xvfb:
#   docs/saver.png   the full-screen saver on an 800x600 screen, 45 seconds in
#   docs/dialog.png  the configuration dialog, 500x294, with the default settings
#
#   tools/make_screenshots.sh [WINDOWS-BUILD-FOLDER]   (default build/win)
#
# The build must hold faldune.scr and the end-to-end helper programs
# (cmake --build build/win). Uses the test harness: its own display and prefix.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export FALDUNE_WIN_BUILD="${1:-${FALDUNE_WIN_BUILD:-$repo/build/win}}"
export FALDUNE_SCREEN=800x600x24
SAVER_SECONDS=${SAVER_SECONDS:-45}  # long enough for the colours to build up in the tube

source "$repo/tests/harness/wine-env.sh"
die() { echo "make_screenshots: $*" >&2; exit 1; }
[ -f "$FALDUNE_WIN_BUILD/faldune.scr" ] || die "no faldune.scr in $FALDUNE_WIN_BUILD"
wine_env_start || die "could not start the Wine environment"
mkdir -p "$repo/docs"

# PNGs without timestamps or other metadata.
save_png() { convert "$1" -strip -define png:exclude-chunks=date,time,tIME "$2"; }

wine_start "$FALDUNE_SCR" /s
saver=$WINE_PID
sleep "$SAVER_SECONDS"
wine_alive "$saver" || die "the saver ended early: $(wine_log "$saver")"
# The surface covers all but the bottom 30 rows; Wine keeps it off screen, so
# paste its picture into a screenshot of the band.
screenshot_with_gl "$FALDUNE_RUN_DIR/saver.png" 0 0 800x570 || die "no screenshot of the saver"
send_key Escape
wine_wait "$saver" 10 || die "the saver did not close"
save_png "$FALDUNE_RUN_DIR/saver.png" "$repo/docs/saver.png"

reg_delete_key "$FALDUNE_SETTINGS_KEY"  # knobs at their defaults
wine_start "$FALDUNE_SCR" /c
dialog=$WINE_PID
dialog_rect() { windows_list | grep 'visible=1' | sed -n 's/.*rect=\([-0-9]*\),\([-0-9]*\),\([-0-9]*\),\([-0-9]*\).*/\1 \2 \3 \4/p' |
    awk '$3 - $1 == 500 && $4 - $2 == 294 { print; exit }'; }
dialog_shown() { [ -n "$(dialog_rect)" ]; }
wait_until 15 dialog_shown || die "no 500x294 dialog appeared"
sleep 1  # a timer tick to draw the knobs
read -r left top _ _ <<<"$(dialog_rect)"
screenshot_root "$FALDUNE_RUN_DIR/root.png" || die "no screenshot of the dialog"
convert "$FALDUNE_RUN_DIR/root.png" -crop "500x294+$left+$top" +repage "$FALDUNE_RUN_DIR/dialog.png"
mouse_move $((left + 420)) $((top + 204))  # the Cancel area
sleep 0.5
mouse_click 1
wine_wait "$dialog" 10 && rc=0 || rc=$?
[ "$rc" = 1 ] || die "the dialog did not close with its result 1"
save_png "$FALDUNE_RUN_DIR/dialog.png" "$repo/docs/dialog.png"

echo "wrote $repo/docs/saver.png and $repo/docs/dialog.png"
