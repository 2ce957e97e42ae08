#!/usr/bin/env bash
# make check-reproducible: builds the downloads of one commit (HEAD) twice, in
# two fresh clones under different paths (the second with a space, an "@" and
# non-ASCII letters in it), one after the other, with a different umask, time
# zone and home folder, and compares them byte for byte: faldune.scr,
# the setup, the zip, SHA256SUMS and the Debian packages. Prints each file's
# SHA-256 from both builds; on a difference, diffoscope's account of it, and
# fails. Uncommitted changes are not part of the commit and so not built.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
started=$(date +%s)
scripts/install-deps.sh
commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] || echo "note: uncommitted changes are not built; checking $commit"
scratch=$(mktemp -d /tmp/faldune-reproducible.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# build CLONE-PATH UMASK TZ HOME
build() {
    local clone="$scratch/$1"
    git clone --quiet "$PWD" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
    mkdir -p "$scratch/$4"
    (cd "$clone" && umask "$2" && export TZ="$3" HOME="$scratch/$4" && make dist && make deb) >"$clone.log" 2>&1 ||
        { tail -30 "$clone.log"; echo "check-reproducible: the build in $clone failed" >&2; exit 1; }
}
first=first/faldune second="the second one@elsewhere/Prüfung/checkout"
build "$first" 022 UTC home/builder
build "$second" 002 Pacific/Auckland "home/another builder@example"

source "$scratch/$first/build/win/generated/faldune_product.sh"  # FALDUNE_VERSION, from project()
version=$FALDUNE_VERSION
arch=$(dpkg --print-architecture)
files=(build/win/faldune.scr build/dist/faldune-setup.exe "build/dist/faldune-$version.zip" build/dist/SHA256SUMS
       "build/deb/faldune_${version}_$arch.deb" "build/deb/faldune-dbgsym_${version}_$arch.deb")
status=0
for file in "${files[@]}"; do
    a="$scratch/$first/$file" b="$scratch/$second/$file"
    sums="$(sha256sum <"$a" | cut -c1-64) $(sha256sum <"$b" | cut -c1-64)"
    if cmp -s "$a" "$b"; then
        echo "same      ${sums% *}  $file"
    else
        echo "DIFFERENT $sums  $file"
        diffoscope --text - "$a" "$b" | head -200 || true
        status=1
    fi
done
echo "check-reproducible: $(($(date +%s) - started)) s for two builds of $commit"
[ "$status" = 0 ] && echo "check-reproducible: every download is the same in both builds" ||
    echo "check-reproducible: the builds DIFFER"
exit "$status"
