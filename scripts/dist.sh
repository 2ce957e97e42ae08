#!/usr/bin/env bash
# make dist: builds faldune.scr, then build/dist/faldune-setup.exe (NSIS) and
# build/dist/faldune-VERSION.zip (faldune.scr and a read-me).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
if [ -f build/win/CMakeCache.txt ]; then
    cmake -S . -B build/win >/dev/null
else
    cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
fi
cmake --build build/win -j"$(nproc)" --target faldune_dist
version=$(sed -n 's/^#define FALDUNE_VERSION_TEXT "\(.*\)"$/\1/p' build/win/generated/faldune_version.h)
rm -rf build/dist
mkdir -p build/dist
cp build/win/dist/faldune-setup.exe "build/win/dist/faldune-$version.zip" build/dist/
ls -l build/dist
