#!/usr/bin/env bash
# Configures one preset's build folder and builds the given targets (none:
# everything), one build at a time per folder: commands that share a folder
# (make run-wine in two terminals, make dist beside it, the test run, the build
# matrix) wait for each other instead of building over each other. Every script
# builds through here. Any configure preset of CMakePresets.json will do.
#   scripts/build.sh PRESET [TARGET...]
#   FALDUNE_BUILD_JOBS=N builds with N jobs (default: one per core).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset=$1
shift
targets=()
for target in "$@"; do targets+=(--target "$target"); done
mkdir -p build
exec 9>"build/$preset.lock"
flock 9
scripts/configure.sh "$preset"
cmake --build "$(/usr/bin/python3 scripts/presets.py binary-dir "$preset")" -j"${FALDUNE_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
