#!/usr/bin/env bash
# The Debian package, as make deb builds it: what a Debian maintainer and a
# security reviewer would check. lintian finds no error, warning or pedantic tag (and no
# override that silences nothing; lintian itself asks each program in
# /usr/bin for a manual page); every
# binary is hardened (hardening-check; control-flow protection is not asked
# for) and stripped, its symbols in the -dbgsym package; the package holds
# exactly what cmake --install installs, man pages compressed, and the Debian
# changelog and copyright; its dependencies come from the libraries it links.
#   package_test.sh [ARCH]    the package cross-built for ARCH (make deb
#                             DEB_HOST_ARCH=ARCH), whose program then replays a
#                             run under qemu-user on Xvfb (default: this machine's)
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
source_dir="${FALDUNE_SOURCE_DIR:?}"
build="${FALDUNE_BUILD_DIR:?}"
version="${FALDUNE_VERSION:?}"
out="$X11_RUN_DIR/deb"

arch=${1:-$(dpkg --print-architecture)}
DEB_HOST_ARCH=$arch "$source_dir/scripts/deb.sh" "$out" >"$X11_RUN_DIR/deb.log" 2>&1
deb_rc=$?
expect_eq "make deb's build for $arch succeeds ($(tail -1 "$X11_RUN_DIR/deb.log"))" 0 "$deb_rc"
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
expect_eq "architecture" "$arch" "$(field Architecture)"

# Another architecture's program, as the package installs it, under qemu-user
# with that architecture's libraries (multiarch): its replay of a run long
# enough to fill the tube with colour prints faldune-sim's lines and draws the
# picture that this machine's program draws for the run.
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
    emulator=qemu-$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)-static
    replay=(--start 1700000000.250 --values "150,150,150,75,75,75" --frame-ms "$(seq -s, 0 100 9900)")  # 100 frames
    printed() { [ "$(grep -c '^frame ' "$1")" -ge 100 ]; }
    # Once the replay holds its last frame, two pictures of the tube in a row agree (the banner
    # below it slides on by the clock).
    tube=(0 0 320 210)
    held() { screenshot "$1" && screenshot "${1%.png}-again.png" &&
             [ "$(picture_difference "$1" "${1%.png}-again.png" "${tube[@]}")" = 0 ]; }
    x11_start 320x240x24  # a small screen: the emulated rasteriser is slow
    faldune_start --root --replay "${replay[@]:1}"
    expect_true "this machine's program holds the run's last frame" \
        eval 'wait_until 60 printed "$X11_RUN_DIR/faldune.out" && wait_until 30 held "$X11_RUN_DIR/native.png"'
    harness_end_process "$FALDUNE_PID" TERM

    harness_spawn "$emulator" "$root/usr/libexec/xscreensaver/faldune" --root --replay "${replay[@]:1}" \
        >"$X11_RUN_DIR/replay.out" 2>"$X11_RUN_DIR/faldune.err"
    FALDUNE_PID=$HARNESS_PID
    expect_true "the $arch program under $emulator prints its 100 frames" wait_until 300 printed "$X11_RUN_DIR/replay.out"
    "${FALDUNE_SIM:?}" "${replay[@]}" >"$X11_RUN_DIR/sim.out"
    if diff "$X11_RUN_DIR/sim.out" "$X11_RUN_DIR/replay.out" >"$X11_RUN_DIR/diff.txt"; then
        pass "its $(wc -l <"$X11_RUN_DIR/sim.out") lines equal faldune-sim's on this machine"
    else
        fail "its lines differ from faldune-sim's"
        head -20 "$X11_RUN_DIR/diff.txt"
    fi
    expect_true "it draws a lit tube" wait_until 60 picture_lit 0.2 "${tube[@]}"
    like_native() { screenshot "$X11_RUN_DIR/$arch.png" &&
                    [ "$(picture_difference "$X11_RUN_DIR/$arch.png" "$X11_RUN_DIR/native.png" "${tube[@]}")" -le 2 ]; }
    expect_true "the same tube as this machine's program draws, each channel within 2 of 255" wait_until 60 like_native
    echo "largest channel difference: $(picture_difference "$X11_RUN_DIR/$arch.png" "$X11_RUN_DIR/native.png" "${tube[@]}")"
    harness_end_process "$FALDUNE_PID" TERM
fi
finish
