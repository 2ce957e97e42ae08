#!/usr/bin/env bash
# The run command: builds faldune.scr and shows it under Wine.
#   scripts/run-wine.sh [/s | /p | /c]
# With an X display (DISPLAY set and answering): full screen until input closes
# it (/s), a preview in a small host window for 20 s (/p), or the settings
# dialog (/c). Settings persist in the prefix build/wine-run.
# Without a display: starts its own Xvfb, runs the saver for a few seconds and
# saves a screenshot to build/faldune.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mode="${1:-/s}"

scripts/install-deps.sh
scripts/configure.sh windows
cmake --build --preset windows -j"$(nproc)" --target faldune preview_host

source tests/harness/wine-env.sh

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    [ -d build/wine-run ] || wine_env_make_prefix "$PWD/build/wine-run"
    export WINEPREFIX="$PWD/build/wine-run"
    case "$mode" in
        /p|-p|p) wine "$FALDUNE_E2E_BIN/preview_host.exe" "$(winepath -w "$FALDUNE_SCR")" 20 100 100 304 224 ;;
        *) wine "$FALDUNE_SCR" "$mode" ;;
    esac
    exit $?
fi

echo "No X display: running the saver on a private Xvfb for a few seconds."
wine_env_start
wine_start "$FALDUNE_SCR" /s
saver=$WINE_PID
sleep 6
shot="$PWD/build/faldune.png"
screenshot_with_gl "$shot" 0 0 1024x738
send_key Escape
wine_wait "$saver" 10 || true
echo "Screenshot saved to $shot"
