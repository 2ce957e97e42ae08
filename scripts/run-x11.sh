#!/usr/bin/env bash
# make run: builds the native X11 front end and shows it. With an X display
# (DISPLAY set and answering): in its own window until a key, a click or a
# mouse movement closes it; extra arguments go to faldune (e.g. --fps).
# Without a display: on a private Xvfb until the tube has brightened, saving a
# screenshot as faldune.png in FALDUNE_RUN_PICTURES (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
scripts/build.sh native faldune
program=build/native/x11/faldune

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$program" --window "$@"
fi

echo "No X display: running faldune on a private Xvfb and saving its picture."
export FALDUNE_X11_BIN="$PWD/$program"
source tests/harness/x11_harness.sh
x11_start
faldune_start --window "$@"
# The tube starts dark: wait until it has brightened, as a viewer would.
wait_until 20 picture_lit 0.15 0 0 1024 738 || true
pictures=${FALDUNE_RUN_PICTURES:-$PWD/build}
mkdir -p "$pictures"
shot="$pictures/faldune.png"
screenshot "$shot"
kill -TERM "$FALDUNE_PID"
faldune_wait 5
[ "$FALDUNE_RC" = 0 ] || { echo "run: faldune ended with exit code $FALDUNE_RC" >&2; exit 1; }
echo "Screenshot saved to $shot"
