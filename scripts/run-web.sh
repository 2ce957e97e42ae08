#!/usr/bin/env bash
# make run-web: serves the web page (build/web, built by make web) on 127.0.0.1.
# On a desktop (an X display that answers, or Wayland): opens it in the
# desktop's browser and serves it until Ctrl-C. Without one: loads it in
# headless Chromium at 1024x768 and saves a screenshot, once the tube has lit
# up, as faldune-web.png in FALDUNE_RUN_PICTURES (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ -n "${WAYLAND_DISPLAY:-}" ] || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
    exec /usr/bin/python3 tools/run_web.py build/web
fi
echo "No desktop: loading the page in headless Chromium."
pictures=${FALDUNE_RUN_PICTURES:-$PWD/build}
mkdir -p "$pictures"
exec /usr/bin/python3 tools/run_web.py build/web --screenshot "$pictures/faldune-web.png"
