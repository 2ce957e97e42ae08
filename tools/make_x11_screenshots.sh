#!/usr/bin/env bash
# Makes the README's pictures of the native X11 front end, on a private Xvfb:
#   docs/x11-window.png   faldune in its own window on an 800x600 screen
#   docs/x11-preview.png  faldune in a 400x300 window of another program, as
#                         xscreensaver-settings shows its preview (--window-id)
# each once its colours have built up: after at least 10 s, when the surface's
# mean brightness reaches 0.2 (the colours swing slowly; at most 3 minutes).
#
#   tools/make_x11_screenshots.sh [NATIVE-BUILD-FOLDER]   (default build/native)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build/native}"
export FALDUNE_X11_BIN="$build/x11/faldune"
[ -x "$FALDUNE_X11_BIN" ] || { echo "make_x11_screenshots: no $FALDUNE_X11_BIN (cmake --build $build)" >&2; exit 1; }
source "$repo/tests/harness/x11_harness.sh"
set -euo pipefail  # the harness leaves -e off for its checks
mkdir -p "$repo/docs"

# PNGs without timestamps or other metadata.
save_png() { convert "$1" -strip -define png:exclude-chunks=date,time,tIME "$2"; }

x11_start 800x600x24
faldune_start --window
sleep 10
wait_until 180 picture_lit 0.2 0 0 800 570 || echo "make_x11_screenshots: still dark after 3 minutes" >&2
kill -0 "$FALDUNE_PID" || { echo "make_x11_screenshots: faldune ended early" >&2; exit 1; }
screenshot "$X11_RUN_DIR/window.png"
save_png "$X11_RUN_DIR/window.png" "$repo/docs/x11-window.png"
kill -TERM "$FALDUNE_PID"
faldune_wait 5

host_start 400 300 100 100
faldune_start --window-id "$HOST"
sleep 10
wait_until 180 picture_lit 0.2 0 0 400 270 "$HOST" || echo "make_x11_screenshots: still dark after 3 minutes" >&2
kill -0 "$FALDUNE_PID" || { echo "make_x11_screenshots: faldune ended early" >&2; exit 1; }
screenshot "$X11_RUN_DIR/preview.png" "$HOST"
save_png "$X11_RUN_DIR/preview.png" "$repo/docs/x11-preview.png"
kill -TERM "$FALDUNE_PID"
faldune_wait 5
echo "Wrote docs/x11-window.png and docs/x11-preview.png"
