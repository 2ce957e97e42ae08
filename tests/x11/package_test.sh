#!/usr/bin/env bash
# The Debian package, as make deb builds it: what a Debian maintainer and a
# security reviewer would check. lintian finds no error, warning or pedantic tag (and no
# override that silences nothing; lintian itself asks each program in
# /usr/bin for a manual page); every
# binary is hardened (hardening-check; control-flow protection is not asked
# for) and stripped, its symbols in the -dbgsym package; the package holds
# exactly what cmake --install installs, man pages compressed, and the Debian
# changelog and copyright; its dependencies come from the libraries it links.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
source_dir="${FALDUNE_SOURCE_DIR:?}"
build="${FALDUNE_BUILD_DIR:?}"
version="${FALDUNE_VERSION:?}"
out="$X11_RUN_DIR/deb"

"$source_dir/scripts/deb.sh" "$out" >"$X11_RUN_DIR/deb.log" 2>&1
deb_rc=$?
expect_eq "make deb's build succeeds ($(tail -1 "$X11_RUN_DIR/deb.log"))" 0 "$deb_rc"
arch=$(dpkg --print-architecture)
deb="$out/faldune_${version}_$arch.deb"
dbgsym="$out/faldune-dbgsym_${version}_$arch.deb"
expect_true "the package is named after the project's version ($deb)" test -s "$deb"
expect_true "and its debug symbols beside it" test -s "$dbgsym"
[ -s "$deb" ] || finish

lintian_out=$(lintian --pedantic --fail-on error,warning,pedantic "$out/faldune_${version}_$arch.changes" 2>&1)
lintian_rc=$?
echo "lintian: $(grep -v 'root privileges' <<<"$lintian_out" | sed '/^$/d' | xargs -0 | sed 's/^$/no tags/')"
expect_eq "lintian passes the package" 0 "$lintian_rc"
expect_eq "lintian says nothing at error, warning or pedantic level" "" "$(grep -E '^[EWP]: ' <<<"$lintian_out")"
expect_eq "every lintian override still silences something" "" "$(grep -E 'unused-override|mismatched-override' <<<"$lintian_out")"

root="$X11_RUN_DIR/package"
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$dbgsym" "$X11_RUN_DIR/dbgsym"
binaries=$(find "$root" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
expect_true "the package holds the program" grep -qx "$root/usr/libexec/xscreensaver/faldune" <<<"$binaries"
for binary in $binaries; do
    name=${binary#"$root"}
    expect_true "hardening-check passes $name" hardening-check --nocfprotection --quiet "$binary"
    expect_eq "$name carries no .debug_* section" "" "$(readelf -SW "$binary" | grep -o '\.debug_[a-z_]*' | xargs)"
    id=$(readelf -n "$binary" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
    expect_true "its symbols are in faldune-dbgsym (build id ${id:-none})" \
        eval "readelf -SW '$X11_RUN_DIR/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug' 2>/dev/null | grep -q '\.debug_info'"
done

# What cmake --install puts in /usr, man pages compressed, Debian's two
# documents and lintian's overrides if debian/ has any.
DESTDIR="$X11_RUN_DIR/install" cmake --install "$build" --prefix /usr >/dev/null
expected=$( (cd "$X11_RUN_DIR/install" && find . -type f | sed 's|^\.||; s|^\(/usr/share/man/.*\)$|\1.gz|'
             printf '%s\n' /usr/share/doc/faldune/changelog.gz /usr/share/doc/faldune/copyright \
                 /usr/share/doc/faldune/README.Debian
             [ -e "$source_dir/debian/faldune.lintian-overrides" ] && echo /usr/share/lintian/overrides/faldune) | sort)
shipped=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort)
expect_eq "the package holds what cmake --install installs, and the Debian files" "$expected" "$shipped"
expect_true "the program's manual page is compressed" grep -qx /usr/share/man/man6/faldune.6.gz <<<"$shipped"
# A package leaves home folders alone: its README and the helper's manual page
# tell a user how the entry in ~/.xscreensaver goes before the package does.
expect_true "README.Debian tells how to take Faldune out of ~/.xscreensaver" \
    grep -q '^ *faldune-xscreensaver-setup --remove$' "$root/usr/share/doc/faldune/README.Debian"
expect_true "and so does the helper's manual page" \
    grep -qxF '.B faldune\-xscreensaver\-setup \-\-remove' <(zcat "$root/usr/share/man/man1/faldune-xscreensaver-setup.1.gz")

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "version" "$version" "$(field Version)"
copyright="$root/usr/share/doc/faldune/copyright"
expect_eq "the copyright holder and licence of every file, as LICENSE has them" \
    "Files: * | Copyright: 2026 The Faldune developers | License: Expat" \
    "$(grep -E '^(Files|Copyright|License):' "$copyright" | head -3 | paste -sd '|' | sed 's/|/ | /g')"
# The text of the last "License: Expat" paragraph, as DEP-5 writes it: one space in, "." for an empty line.
licence_text() { awk '/^License: Expat$/ { text = ""; on = 1; next } on { sub(/^ \.$/, ""); sub(/^ /, ""); text = text $0 "\n" } END { printf "%s", text }' "$1"; }
expect_eq "and the licence's text is LICENSE's" "$(sed 1,2d "$source_dir/LICENSE")" "$(licence_text "$copyright")"
expect_eq "recommends" "xscreensaver, xscreensaver-gl" "$(field Recommends)"
echo "Depends: $(field Depends)"
for library in libc6 libstdc++6 libx11-6 libglu1-mesa libglx0; do
    expect_true "depends on $library, as dpkg-shlibdeps finds it" eval "field Depends | tr ',' '\n' | grep -qw '$library'"
done
finish
