#!/usr/bin/env bash
# Configures the build folders of the given CMake presets (CMakePresets.json):
#   scripts/configure.sh native windows windows-tests
# A folder left by an older layout of the build, which no longer configures (a
# toolchain file that has since moved, say), is configured again from scratch.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
for preset in "$@"; do
    cmake --preset "$preset" >/dev/null 2>&1 || cmake --preset "$preset" --fresh >/dev/null
done
