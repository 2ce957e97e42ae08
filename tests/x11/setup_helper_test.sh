#!/usr/bin/env bash
# faldune-xscreensaver-setup on the files a user may have. Each row of the
# table starts from a fresh home holding one kind of ~/.xscreensaver, runs the
# helper once and states its exit code and the file it must leave: a fixture,
# or "unchanged" (every entry of the home as it was: content, mode, links). No
# row may leave anything else in the home; a failure is one line that names
# the file. Then: runs at the same time, a run waiting for another, and the
# note about an open xscreensaver-settings.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
helper="${FALDUNE_SETUP_HELPER:?path of faldune-xscreensaver-setup}"
files="${FALDUNE_SOURCE_DIR:?}/tests/x11/setup_helper_files"
home="$X11_RUN_DIR/home"
config="$home/.xscreensaver"
entry='GL: "Faldune" faldune --root'
umask 022  # what a new file's mode comes from

# The entries of a programs: list as the daemon reads them: continued lines
# joined, one entry per "\n", blanks squeezed. RESOURCE: programs: or *programs:.
entries() {
    "$PY" - "$1" "${2:-programs:}" <<'PYEOF'
import sys
lines = open(sys.argv[1], "rb").read().decode("latin-1").split("\n")
start = next(i for i, line in enumerate(lines) if line.startswith(sys.argv[2]))
value = ""
for line in lines[start:]:
    value += line[:-1] if line.endswith("\\") else line
    if not line.endswith("\\"):
        break
for item in value[len(sys.argv[2]):].split("\\n"):
    item = " ".join(item.split())
    if item:
        print(item)
PYEOF
}

# Every entry of the home: name, type, mode, link target, content digest.
snapshot() {
    find "$home" -mindepth 1 -printf '%P %y %m %l\n' | sort
    find "$home" -type f -printf '%P\n' | sort | (cd "$home" && xargs -r -d '\n' sha256sum)
}
# The same without digests: what the home holds apart from the file's content.
layout() { find "$home" -mindepth 1 -printf '%P %y %m %l\n' | sort; }

crlf() { sed 's/$/\r/' "$1"; }
listed_file() { printf 'lock:\tFalse\nprograms:\t\\\n\t\tmaze --root\t\\n\\\n%s\t\\n\\\n\t\tgears --root\t\\n\\\n\n' "$1"; }

# ---- The homes, one per row.
setup_none() { :; }
setup_settings_written() { cp "$files/settings-written" "$config"; chmod 600 "$config"; }
setup_listed_plain() { listed_file '  GL: faldune' >"$config"; }
setup_listed_path_and_arguments() { listed_file '  GL: /usr/libexec/xscreensaver/faldune --root --delay 30000' >"$config"; }
setup_listed_disabled() { listed_file '- GL: "Faldune" faldune --root' >"$config"; }
setup_crlf() { crlf "$files/settings-written" >"$config"; }
setup_list_at_eof() { cp "$files/list-at-eof" "$config"; }
setup_malformed() { { head -n 6 "$files/settings-written"; echo 'this line is no setting'; tail -n +7 "$files/settings-written"; } >"$config"; }
setup_binary() { gzip -nc "$files/settings-written" >"$config"; }
setup_read_only() { cp "$files/settings-written" "$config"; chmod 444 "$config"; }
setup_symlink() {
    mkdir "$home/dotfiles"
    cp "$files/settings-written" "$home/dotfiles/xscreensaver"
    chmod 640 "$home/dotfiles/xscreensaver"
    ln -s dotfiles/xscreensaver "$config"
}
setup_dangling_symlink() { ln -s dotfiles/xscreensaver "$config"; }
setup_directory() { mkdir "$config"; }

# name  exit  file afterwards (fixture, "unchanged", or "system's list")  what a failure names
rows=(
    "none                         0 system-list"
    "settings_written             0 settings-written.expected"
    "listed_plain                 0 unchanged"
    "listed_path_and_arguments    0 unchanged"
    "listed_disabled              0 unchanged"
    "crlf                         0 crlf:settings-written.expected"
    "list_at_eof                  0 list-at-eof.expected"
    "malformed                    1 unchanged line 7 is not"
    "binary                       1 unchanged not a text file"
    "read_only                    1 unchanged read-only"
    "symlink                      0 dotfiles/xscreensaver=settings-written.expected"
    "dangling_symlink             1 unchanged symbolic link to dotfiles/xscreensaver, which does not exist"
    "directory                    1 unchanged is a directory"
)

for row in "${rows[@]}"; do
    read -r name want after reason <<<"$row"
    rm -rf "$home"
    mkdir -p "$home"
    "setup_$name"
    before=$(snapshot)
    before_layout=$(layout)
    HOME="$home" "$helper" >"$X11_RUN_DIR/out" 2>"$X11_RUN_DIR/err"
    rc=$?
    expect_eq "$name: exit code" "$want" "$rc"
    case "$after" in
        unchanged)
            expect_eq "$name: the home is as it was" "$before" "$(snapshot)" ;;
        system-list)
            expect_eq "$name: the system's list, then Faldune" \
                "$(entries /etc/X11/app-defaults/XScreenSaver '*programs:'; echo "$entry")" "$(entries "$config")"
            expect_eq "$name: nothing else in the home" ".xscreensaver f 644 " "$(layout)" ;;
        *)
            target=$config fixture=$after
            [[ $after == *=* ]] && target="$home/${after%%=*}" fixture=${after#*=}
            if [[ $fixture == crlf:* ]]; then
                expect_true "$name: the file gained the entry, in its own line endings" \
                    cmp -s <(crlf "$files/${fixture#crlf:}") "$target"
            else
                expect_true "$name: the file gained the entry and kept every line" cmp -s "$files/$fixture" "$target"
            fi
            expect_eq "$name: same names, types, modes and links in the home" "$before_layout" "$(layout)" ;;
    esac
    if [ "$want" = 0 ]; then
        expect_eq "$name: nothing on stderr" "" "$(cat "$X11_RUN_DIR/err")"
    else
        expect_eq "$name: one line of error" 1 "$(wc -l <"$X11_RUN_DIR/err")"
        expect_true "$name: naming the file and why ($(cat "$X11_RUN_DIR/err"))" \
            grep -qF "$config: " "$X11_RUN_DIR/err"
        expect_true "$name: the reason: $reason" grep -qF "$reason" "$X11_RUN_DIR/err"
    fi
done

# ---- Runs at the same time: each pair starts from the daemon's default file
# and must leave exactly the file one run leaves, and nothing beside it.
bad=0
for pair in $(seq 1 100); do
    rm -rf "$home"
    mkdir -p "$home"
    cp "$files/settings-written" "$config"
    HOME="$home" "$helper" >/dev/null 2>&1 &
    first=$!
    HOME="$home" "$helper" >/dev/null 2>&1
    wait "$first"
    if ! cmp -s "$files/settings-written.expected" "$config" || [ "$(ls -A "$home")" != .xscreensaver ]; then
        bad=$((bad + 1))
    fi
done
expect_eq "100 pairs of runs at the same time: pairs that lost a line or listed Faldune twice" 0 "$bad"

# ---- A run waits while another holds the file's lock, and a run stopped while
# it waits writes nothing.
# /proc/locks names a lock's file by device and inode: "1: FLOCK  ADVISORY  WRITE PID MAJ:MIN:INODE ...".
holds_lock() { grep -qE "^[0-9]+: FLOCK +ADVISORY +WRITE +[0-9]+ [0-9a-f]+:[0-9a-f]+:$1 " /proc/locks; }
blocked_on_lock() { grep -qE "^[0-9]+: -> FLOCK +ADVISORY +WRITE +$1 [0-9a-f]+:[0-9a-f]+:$2 " /proc/locks; }
for ending in stopped released; do
    rm -rf "$home"
    mkdir -p "$home"
    cp "$files/settings-written" "$config"
    before=$(snapshot)
    (exec 9<"$config" && flock 9 && exec sleep 60) >/dev/null 2>&1 &
    holder=$!  # the sleep itself, holding the lock
    harness_adopt "$holder"
    inode=$(stat -c %i "$config")
    expect_true "$ending: another holds the lock" wait_until 10 holds_lock "$inode"
    HOME="$home" "$helper" >/dev/null 2>&1 &
    waiting=$!
    expect_true "$ending: the run waits for it" wait_until 10 blocked_on_lock "$waiting" "$inode"
    if [ "$ending" = stopped ]; then
        kill -TERM "$waiting"
        wait "$waiting"
        kill "$holder"
        wait "$holder" 2>/dev/null
        expect_eq "stopped while it waits: the home is as it was" "$before" "$(snapshot)"
    else
        kill "$holder"
        wait "$holder" 2>/dev/null
        wait "$waiting"
        expect_eq "once the lock is free it adds Faldune: exit code" 0 "$?"
        expect_true "and the file gained the entry" cmp -s "$files/settings-written.expected" "$config"
    fi
done

# ---- The note: an xscreensaver-settings of this user holds the list it read
# when it opened; another user's is none of our business.
mkdir -p "$X11_RUN_DIR/bin"
chmod 755 "$X11_RUN_DIR" "$X11_RUN_DIR/bin"
cp /bin/sleep "$X11_RUN_DIR/bin/xscreensaver-settings"
for owner in other own; do
    rm -rf "$home"
    mkdir -p "$home"
    cp "$files/settings-written" "$config"
    if [ "$owner" = own ]; then
        "$X11_RUN_DIR/bin/xscreensaver-settings" 60 &
    else
        setpriv --reuid=65534 --regid=65534 --clear-groups "$X11_RUN_DIR/bin/xscreensaver-settings" 60 &
    fi
    settings=$!
    harness_adopt "$settings"
    wait_until 10 grep -q xscreensaver-settings "/proc/$settings/cmdline"
    HOME="$home" "$helper" >"$X11_RUN_DIR/out" 2>&1
    if [ "$owner" = own ]; then
        expect_true "with our xscreensaver-settings open: close and reopen it" \
            grep -q 'close it and open it again' "$X11_RUN_DIR/out"
        expect_true "and a change made there first would undo this" grep -q 'without Faldune' "$X11_RUN_DIR/out"
    else
        expect_eq "another user's xscreensaver-settings: no note" 1 "$(wc -l <"$X11_RUN_DIR/out")"
    fi
    kill "$settings"
    wait "$settings" 2>/dev/null
done

expect_eq "--help: exit 0" 0 "$(HOME="$home" "$helper" --help >/dev/null 2>&1; echo $?)"
expect_eq "an unknown argument: exit 1" 1 "$(HOME="$home" "$helper" --bogus >/dev/null 2>&1; echo $?)"
finish
