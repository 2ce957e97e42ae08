#!/usr/bin/env bash
# make deb: the Debian package of the X11 program, built the Debian way
# (debian/, dpkg-buildpackage) from a copy of the working tree, so that the
# build leaves the tree and build/native as they were:
#   scripts/deb.sh [OUT_DIR]      (default build/deb)
# OUT_DIR gets faldune_VERSION_ARCH.deb, faldune-dbgsym_VERSION_ARCH.deb, the
# .buildinfo and the .changes. SOURCE_DATE_EPOCH is the commit's time (else
# the changelog's), so one commit gives one package.
# DEB_HOST_ARCH=arm64 (make deb DEB_HOST_ARCH=arm64) cross-builds the package
# for that architecture, its build dependencies installed through multiarch.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=$(realpath -m "${1:-build/deb}")

host_arch=${DEB_HOST_ARCH:-$(dpkg --print-architecture)}
cross=()
[ "$host_arch" = "$(dpkg --print-architecture)" ] || cross=(-a "$host_arch")
FALDUNE_DEB_HOST_ARCH=$host_arch scripts/install-deps.sh
version=$(dpkg-parsechangelog -S Version)
source="$out/faldune-$version"  # dpkg-buildpackage writes beside it
# Another architecture's package, built before, stays beside this one.
rm -rf "$source" "$out"/faldune*_"$host_arch".* "$out/build.log"
mkdir -p "$source"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked and new files as they are now, without what git ignores (build/).
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' path; do [ -e "$path" ] && printf '%s\0' "$path"; done |
        tar --null -T - -cf - | tar -xf - -C "$source"
    export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
else
    tar --exclude=./build -cf - . | tar -xf - -C "$source"
fi
# The files installed as they are (the man pages, faldune.xml...) carry their
# modification time into the package when it is older than SOURCE_DATE_EPOCH:
# all of them get that time, so a working tree builds what a fresh clone does.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -S Timestamp)}"
find "$source" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$source" && dpkg-buildpackage -us -uc -b "${cross[@]}" -j"$(nproc)") >"$out/build.log" 2>&1 ||
    { tail -40 "$out/build.log"; echo "deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2; exit 1; }
rm -rf "$source"
ls -l "$out"/*_"$host_arch".deb
