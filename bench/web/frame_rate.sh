#!/usr/bin/env bash
# Frames per second of the web page in headless Chromium next to a minimal
# WebGL page drawing the same vertices (see frame_rate.py). Builds the page
# first. Not part of the test command:  bench/web/frame_rate.sh [SECONDS [ROUNDS]]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
scripts/install-deps.sh
scripts/build.sh web >/dev/null
exec /usr/bin/python3 bench/web/frame_rate.py build/web "${1:-5}" "${2:-3}"
