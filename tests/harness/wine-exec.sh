#!/usr/bin/env bash
# Runs a Windows program under Wine inside the harness environment: the one
# already running (exported by scripts/test.sh), or a fresh one of its own.
# ctest uses it as the emulator of the Windows build's test programs.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ "${FALDUNE_WINE_ENV:-0}" = 1 ] && [ -n "${DISPLAY:-}" ] && [ -d "${WINEPREFIX:-/nonexistent}" ]; then
    exec wine "$@"
fi
wine_env_start || exit 1
wine "$@"
