#!/usr/bin/env bash
# Under the real XScreenSaver daemon, as it runs for a user: after the setup
# helper says it added Faldune (to a list in LF or in CR LF, or to no list),
# selecting its entry starts faldune, faldune draws in the daemon's window, and
# deactivating it makes faldune exit. The daemon refuses to run hacks as root,
# so it runs as nobody, with a home of its own and faldune on its PATH (the
# daemon puts /usr/libexec/xscreensaver, where a package installs it, first).
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
command -v xscreensaver >/dev/null || { fail "xscreensaver is not installed"; finish; }
x11_start

home="$X11_RUN_DIR/home"
mkdir -p "$home/bin"
cp "$FALDUNE_X11_BIN" "$home/bin/faldune"
chmod 755 "$X11_RUN_DIR"

# shellcheck disable=SC2046  # the test run's mark, when there is one, is one word
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups env -i DISPLAY="$DISPLAY" HOME="$home" PATH="$home/bin:/usr/bin:/bin" $(harness_mark) "$@"; }

# The faldune that nobody runs on our display (other displays may have their own).
hack_pid() {
    local pid
    for pid in $(pgrep -u 65534 -x faldune); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxE "DISPLAY=$DISPLAY(\.0)?" && echo "$pid" && return
    done
}

# Each start of ~/.xscreensaver gets its programs: line from the setup helper;
# the daemon then runs Faldune as the entry the list has it at, counted as the
# daemon reads the file (a line continues only where a backslash ends it).
settings() { printf 'mode:\t\trandom\nfade:\t\tFalse\nunfade:\t\tFalse\nlock:\t\tFalse\nsplash:\t\tFalse\n%s' "$1"; }
small_list=$'programs:\t\\\n\t\tmaze --root\t\\n\\\n\t\tattraction --root\t\\n\\\n\n'
for start in crlf system lf; do
    case $start in
        lf) settings "$small_list" ;;
        crlf) settings "$small_list" | sed 's/$/\r/' ;;  # XScreenSaver reads no list from this as it is
        system) settings "" ;;                            # no list: the helper writes the system's
    esac >"$home/.xscreensaver"
    chown 0:0 "$home/.xscreensaver"
    HOME="$home" "${FALDUNE_SETUP_HELPER:?}" >"$X11_RUN_DIR/helper.out"
    expect_true "$start: the helper says it added Faldune" grep -q '^Added Faldune' "$X11_RUN_DIR/helper.out"
    index=$(awk '/^programs:/ { on = 1 } on { n += gsub(/\\n/, "") } on && !/\\$/ { on = 0 } END { print n }' \
        "$home/.xscreensaver")
    expect_eq "$start: listed once (entry $index of the list)" 1 "$(grep -c '"Faldune" faldune --root' "$home/.xscreensaver")"
    chown -R 65534:65534 "$home"

    as_nobody xscreensaver -no-splash >"$X11_RUN_DIR/daemon.log" 2>&1 &
    daemon=$!
    harness_adopt "$daemon"
    expect_true "$start: the daemon answers" wait_until 20 eval 'as_nobody xscreensaver-command -time >/dev/null 2>&1'
    as_nobody xscreensaver-command -select "$index" >/dev/null
    expect_true "$start: selecting entry $index starts faldune" wait_until 10 eval '[ -n "$(hack_pid)" ]'
    hack=$(hack_pid)
    [ "$start" = lf ] && break  # the last start goes on below: faldune in the daemon's window
    [ -n "$hack" ] && as_nobody xscreensaver-command -deactivate >/dev/null
    [ -n "$hack" ] && expect_true "$start: deactivating makes faldune exit" wait_until 15 eval '! kill -0 "$hack" 2>/dev/null'
    as_nobody xscreensaver-command -exit >/dev/null 2>&1
    wait_until 10 eval '! kill -0 "$daemon" 2>/dev/null'
done
[ -n "$hack" ] || finish
window=$(tr '\0' '\n' <"/proc/$hack/environ" 2>/dev/null | sed -n 's/^XSCREENSAVER_WINDOW=//p')
expect_true "with the daemon's window in XSCREENSAVER_WINDOW ($window)" test -n "$window"
expect_true "faldune draws the tube in it" wait_until 30 picture_lit 0.03 0 0 1024 738
shot="$X11_RUN_DIR/shot.png"
screenshot "$shot"
expect_eq "with the band black above the banner" 0 "$(region_max "$shot" 0 738 1024 10)"

as_nobody xscreensaver-command -deactivate >/dev/null
expect_true "deactivating makes faldune exit" wait_until 15 eval '! kill -0 "$hack" 2>/dev/null'
expect_true "and no other faldune is left" eval '[ -z "$(hack_pid)" ]'

as_nobody xscreensaver-command -exit >/dev/null 2>&1
wait_until 10 eval '! kill -0 "$daemon" 2>/dev/null'
finish
