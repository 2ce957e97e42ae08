#!/usr/bin/env bash
# make run: builds the native X11 front end and shows it. With an X display
# (DISPLAY set and answering): in its own window until a key, a click or a
# mouse movement closes it; extra arguments go to faldune (e.g. --fps).
# Without a display: on a private Xvfb for a few seconds, saving a screenshot
# to build/faldune.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
scripts/configure.sh native
cmake --build --preset native -j"$(nproc)" --target faldune
program=build/native/x11/faldune

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$program" --window "$@"
fi

echo "No X display: running faldune on a private Xvfb for a few seconds."
export FALDUNE_X11_BIN="$PWD/$program"
source tests/harness/x11_harness.sh
x11_start
faldune_start --window "$@"
# The tube starts dark: wait until it has brightened, as a viewer would.
wait_until 20 picture_lit 0.15 0 0 1024 738 || true
shot="$PWD/build/faldune.png"
screenshot "$shot"
kill -TERM "$FALDUNE_PID"
faldune_wait 5
echo "Screenshot saved to $shot"
