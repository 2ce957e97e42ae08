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

# ---- The homes, one per row. A row's setup may set `args` (the helper's
# arguments) and `user` (a uid to run it as, the home then being that user's).
setup_none() { :; }
setup_settings_written() { cp "$files/settings-written" "$config"; chmod 600 "$config"; }
setup_listed_plain() { listed_file '  GL: faldune' >"$config"; }
setup_listed_path_and_arguments() { listed_file '  GL: /usr/libexec/xscreensaver/faldune --root --delay 30000' >"$config"; }
setup_listed_disabled() { listed_file '- GL: "Faldune" faldune --root' >"$config"; }
setup_crlf() { crlf "$files/settings-written" >"$config"; }
setup_crlf_listed() { crlf "$files/settings-written.expected" >"$config"; }
setup_list_at_eof() { cp "$files/list-at-eof" "$config"; }
setup_malformed() { { head -n 6 "$files/settings-written"; echo 'this line is no setting'; tail -n +7 "$files/settings-written"; } >"$config"; }
setup_binary() { gzip -nc "$files/settings-written" >"$config"; }
setup_read_only() { cp "$files/settings-written" "$config"; chmod 444 "$config"; }
setup_root_owned() { cp "$files/settings-written" "$config"; chown 65534:65534 "$home"; user=65534; }
setup_symlink() {
    mkdir "$home/dotfiles"
    cp "$files/settings-written" "$home/dotfiles/xscreensaver"
    chmod 640 "$home/dotfiles/xscreensaver"
    ln -s dotfiles/xscreensaver "$config"
}
setup_dangling_symlink() { ln -s dotfiles/xscreensaver "$config"; }
setup_directory() { mkdir "$config"; }
setup_remove_added() { cp "$files/settings-written.expected" "$config"; args=--remove; }
setup_remove_crlf() { crlf "$files/settings-written.expected" >"$config"; args=--remove; }
setup_remove_disabled() { setup_listed_disabled; args=--remove; }
made_remove_disabled() { printf 'lock:\tFalse\nprograms:\t\\\n\t\tmaze --root\t\\n\\\n\t\tgears --root\t\\n\\\n\n'; }
setup_remove_not_listed() { setup_settings_written; args=--remove; }
setup_remove_none() { args=--remove; }
setup_remove_shared_line() { printf 'programs: maze \\n faldune --root \\n gears\n' >"$config"; args=--remove; }

# name  exit  file afterwards  what the run says (stdout on success, stderr on failure)
# The file afterwards: a fixture, "unchanged", "system-list" (the system's list,
# then Faldune), "made" (what made_NAME prints), or LINK=FIXTURE for a link's target.
rows=(
    "none                         0 system-list Added Faldune to"
    "settings_written             0 settings-written.expected Added Faldune to"
    "listed_plain                 0 unchanged Faldune is already on"
    "listed_path_and_arguments    0 unchanged Faldune is already on"
    "listed_disabled              0 unchanged but disabled, so XScreenSaver does not run it. To enable it, tick it"
    "crlf                         0 settings-written.expected they now end in LF"
    "crlf_listed                  0 settings-written.expected they now end in LF"
    "list_at_eof                  0 list-at-eof.expected Added Faldune to"
    "malformed                    1 unchanged line 7 is not"
    "binary                       1 unchanged not a text file"
    "read_only                    1 unchanged it is read-only (mode 0444)"
    "root_owned                   1 unchanged it belongs to root, not to nobody"
    "symlink                      0 dotfiles/xscreensaver=settings-written.expected Added Faldune to"
    "dangling_symlink             1 unchanged symbolic link to dotfiles/xscreensaver, which does not exist"
    "directory                    1 unchanged is a directory"
    "remove_added                 0 settings-written Took Faldune out of"
    "remove_crlf                  0 settings-written Took Faldune out of"
    "remove_disabled              0 made Took Faldune out of"
    "remove_not_listed            0 unchanged Faldune is not in"
    "remove_none                  0 unchanged there is no such file"
    "remove_shared_line           1 unchanged shares a line with another entry"
)

chmod 755 "$X11_RUN_DIR"  # for the rows run as another user
for row in "${rows[@]}"; do
    read -r name want after says <<<"$row"
    rm -rf "$home"
    mkdir -p "$home"
    args=() user=0
    "setup_$name"
    before=$(snapshot)
    before_layout=$(layout)
    setpriv --reuid="$user" --regid="$user" --clear-groups env HOME="$home" "$helper" "${args[@]}" \
        >"$X11_RUN_DIR/out" 2>"$X11_RUN_DIR/err"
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
            if [ "$fixture" = made ]; then
                expect_true "$name: the file is as it should be" cmp -s <("made_$name") "$target"
            else
                expect_true "$name: the file is $fixture" cmp -s "$files/$fixture" "$target"
            fi
            expect_eq "$name: same names, types, modes and links in the home" "$before_layout" "$(layout)" ;;
    esac
    if [ "$want" = 0 ]; then
        expect_eq "$name: nothing on stderr" "" "$(cat "$X11_RUN_DIR/err")"
        expect_true "$name: it says: $says ($(head -c 300 "$X11_RUN_DIR/out"))" grep -qF "$says" "$X11_RUN_DIR/out"
    else
        expect_eq "$name: one line of error" 1 "$(wc -l <"$X11_RUN_DIR/err")"
        expect_true "$name: naming the file and why ($(cat "$X11_RUN_DIR/err"))" \
            grep -qF "$config: " "$X11_RUN_DIR/err"
        expect_true "$name: the reason: $says" grep -qF "$says" "$X11_RUN_DIR/err"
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

# ---- A writer that takes no lock, as xscreensaver-settings writes: a new file
# renamed over the old. In each of 100 runs it changes timeout: to 1, 2, 3...
# over and over while the helper runs, each time from the file as it reads
# it, and puts its file in place only if the file there is still the one it
# read (by exchange, which says which file came out), so that it loses nothing
# itself, more and more slowly. A write of its that another undid shows when it next reads the file;
# one of the helper's, in the end. One Python process runs the writer beside
# each run of the helper; each run ends once the helper has and the writer has
# read the file a last time (the writer gives up after 30 s whatever happens).
"$PY" - "$helper" "$home" "$files/settings-written" "$entry" >"$X11_RUN_DIR/writer" 2>&1 <<'PYEOF'
import ctypes, os, random, re, shutil, subprocess, sys, threading, time
helper, home, fixture, entry = sys.argv[1:5]
path = os.path.join(home, ".xscreensaver")
libc = ctypes.CDLL(None, use_errno=True)
def exchange(a, b):  # renameat2(RENAME_EXCHANGE)
    return libc.renameat2(-100, a.encode(), -100, b.encode(), 2) == 0
def read():
    with open(path, "rb") as f:
        return os.fstat(f.fileno()), f.read().decode("latin-1")
def timeout(text):
    return re.search(r"^timeout:\t(.*)$", text, re.M).group(1)

def writer(stop, started, result):
    written, lost, deadline = None, 0, time.monotonic() + 30
    while time.monotonic() < deadline and not stop.is_set():
        status, text = read()
        if written is not None and timeout(text) != str(written):
            lost += 1
        k = (written or 0) + 1
        new = path + ".writer"
        with open(new, "w", encoding="latin-1") as f:
            f.write(re.sub(r"^timeout:\t.*$", "timeout:\t%d" % k, text, count=1, flags=re.M))
        ours = os.stat(new).st_ino
        exchange(new, path)
        if os.stat(new).st_ino == status.st_ino:
            os.unlink(new)
            written = k
            started.set()
        else:  # not the file it read: that one goes back
            exchange(new, path)
            if os.stat(new).st_ino != ours:
                os.rename(new, path)
            else:
                os.unlink(new)
        # Every millisecond or two at first, then less and less often (up to
        # a tenth of a second, a user's clicks): the helper's first tries meet
        # writes, and on a loaded machine, where its fsync takes longer, it
        # still finds a gap in the end.
        time.sleep(random.uniform(0.5, 1.5) * min(0.001 * 1.3 ** (written or 0), 0.1))
    status, text = read()
    result.extend([written or 0, lost + (written is not None and timeout(text) != str(written))])

def entries(text):  # as the daemon joins a continued programs: setting
    value = re.search(r"^programs:(.*?)(?<!\\)$", text, re.M | re.S).group(1).replace("\\\n", "")
    return [" ".join(e.split()) for e in value.split("\\n") if e.strip()]

bad = helper_lost = writer_lost = writes = 0
for run in range(100):
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    shutil.copy(fixture, path)
    stop, started, result = threading.Event(), threading.Event(), []
    thread = threading.Thread(target=writer, args=(stop, started, result))
    thread.start()
    started.wait(10)
    done = subprocess.run([helper], env=dict(os.environ, HOME=home), capture_output=True, text=True)
    stop.set()
    thread.join()
    count, lost = result or (0, 1)
    writes += count
    listed = entries(open(path, encoding="latin-1").read()).count(entry)
    added = done.returncode == 0 and done.stdout.startswith("Added") and listed == 1
    writer_lost += lost > 0
    helper_lost += not added
    bad += lost > 0 or not added or os.listdir(home) != [".xscreensaver"]
print(bad, writer_lost, helper_lost, writes)
PYEOF
read -r bad writer_lost helper_lost writes <"$X11_RUN_DIR/writer" || { cat "$X11_RUN_DIR/writer"; bad=unknown; }
echo "the writer wrote ${writes:-?} times in 100 runs"
expect_eq "100 runs beside a writer that renames its file over ours: runs where a write was lost (the writer's in ${writer_lost:-?}, the helper's in ${helper_lost:-?}) or a file left behind" 0 "$bad"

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
