#!/usr/bin/env bash
# cmake --install puts each file where XScreenSaver and the desktop look for it
# (package_test.sh checks that the Debian package holds the same).
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
build="${FALDUNE_BUILD_DIR:?}"
expected=(/usr/libexec/xscreensaver/faldune /usr/share/xscreensaver/config/faldune.xml
          /usr/share/applications/screensavers/faldune.desktop /usr/share/man/man6/faldune.6
          /usr/bin/faldune-xscreensaver-setup /usr/share/man/man1/faldune-xscreensaver-setup.1)

DESTDIR="$X11_RUN_DIR/root" cmake --install "$build" >"$X11_RUN_DIR/install.log" 2>&1
expect_eq "cmake --install succeeds" 0 "$?"
for path in "${expected[@]}"; do expect_true "installs $path" test -s "$X11_RUN_DIR/root$path"; done
expect_true "the program is executable" test -x "$X11_RUN_DIR/root/usr/libexec/xscreensaver/faldune"
expect_true "the helper is executable" test -x "$X11_RUN_DIR/root/usr/bin/faldune-xscreensaver-setup"
expect_eq "nothing else is installed" "${#expected[@]}" "$(find "$X11_RUN_DIR/root" -type f | wc -l)"
expect_true "the desktop entry runs the installed program" \
    grep -qx 'Exec=/usr/libexec/xscreensaver/faldune --root' "$X11_RUN_DIR/root/usr/share/applications/screensavers/faldune.desktop"

if command -v groff >/dev/null; then
    for page in man6/faldune.6 man1/faldune-xscreensaver-setup.1; do
        expect_eq "$page renders without warnings" "" "$(groff -man -ww -z "$X11_RUN_DIR/root/usr/share/man/$page" 2>&1)"
    done
fi

finish
