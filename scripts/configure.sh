#!/usr/bin/env bash
# The one way the scripts configure a build folder: configures the folders of
# the given configure presets (CMakePresets.json), each quietly, its output in
# build/PRESET.configure.log:
#   scripts/configure.sh native windows windows-tests
# A preset that does not configure stops the script with its first error and
# the log's name. Its folder is left as it is: a folder made by an older layout
# of the build (a toolchain file that has since moved, say) is started afresh
# only when the user asks for it (cmake --preset PRESET --fresh), never here.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mkdir -p build
for preset in "$@"; do
    log=build/$preset.configure.log
    folder=$(/usr/bin/python3 scripts/presets.py binary-dir "$preset")
    had_cache=0
    [ -f "$folder/CMakeCache.txt" ] && had_cache=1
    cmake --preset "$preset" >"$log" 2>&1 && continue
    echo "configure: preset $preset does not configure; its first error (the whole output: $log):" >&2
    if grep -q '^CMake Error' "$log"; then
        # The first error's block: its heading and message, up to the blank line that ends it.
        awk '/^CMake Error/ { on = 1 } on { print "  " $0; if (++n > 1 && /^$/ || n >= 20) exit }' "$log" >&2
    else
        tail -n 15 "$log" | sed 's/^/  /' >&2
    fi
    if [ "$had_cache" = 1 ]; then
        echo "configure: if $folder was made by an older layout of the build, configure it afresh" \
             "(this empties its cache): cmake --preset $preset --fresh" >&2
    fi
    exit 1
done
