#!/usr/bin/env bash
# make dist: builds faldune.scr (the windows preset, build/win; stripped, its
# debug information in build/win/faldune.scr.debug), then
# build/dist/faldune-setup.exe (NSIS), build/dist/faldune-VERSION.zip
# (faldune.scr and a read-me) and build/dist/SHA256SUMS of the two.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
scripts/build.sh windows faldune_dist
source build/win/generated/faldune_product.sh  # FALDUNE_VERSION, from project()
version=$FALDUNE_VERSION
exec 9>build/dist.lock  # one make dist at a time fills the folder
flock 9
rm -rf build/dist
mkdir -p build/dist
cp build/win/dist/faldune-setup.exe "build/win/dist/faldune-$version.zip" build/dist/
(cd build/dist && sha256sum faldune-setup.exe "faldune-$version.zip" >SHA256SUMS)
ls -l build/dist
cat build/dist/SHA256SUMS
