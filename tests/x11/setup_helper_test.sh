#!/usr/bin/env bash
# faldune-xscreensaver-setup adds the one programs: line that the daemon needs,
# once, keeping everything else of ~/.xscreensaver.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
helper="${FALDUNE_SOURCE_DIR:?}/x11/faldune-xscreensaver-setup"
home="$X11_RUN_DIR/home"
mkdir -p "$home"
config="$home/.xscreensaver"
listed() { grep -c '"Faldune" faldune --root' "$config"; }
# The programs: list as the daemon's resource reader sees it: continued lines
# joined, one entry per "\n", blanks squeezed.
entries() {
    "$PY" - "$config" <<'PYEOF'
import re, sys
lines = open(sys.argv[1]).read().split("\n")
start = next(i for i, line in enumerate(lines) if line.startswith("programs:"))
value = ""
for line in lines[start:]:
    value += line[:-1] if line.endswith("\\") else line
    if not line.endswith("\\"):
        break
for entry in value[len("programs:"):].split("\\n"):
    entry = " ".join(entry.split())
    if entry:
        print(entry)
PYEOF
}

HOME="$home" sh "$helper" >/dev/null
expect_eq "no file: made with Faldune listed" 1 "$(listed)"
expect_true "and the system's list before it" test "$(entries | wc -l)" -gt 10
expect_eq "Faldune is the last entry" 'GL: "Faldune" faldune --root' "$(entries | tail -1)"
HOME="$home" sh "$helper" >/dev/null
expect_eq "a second run adds nothing" 1 "$(listed)"

printf 'mode:\tone\nprograms:\t\t\t\t\t\\\n  "Maze"\tmaze --root\t\\n\\\n  GL:\tgears --root\t\\n\\\n\\n\n\nlock:\tFalse\n' >"$config"
HOME="$home" sh "$helper" >/dev/null
expect_eq "a list that ends in an empty line: Faldune added" 1 "$(listed)"
expect_eq "after the existing entries" '"Maze" maze --root|GL: gears --root|GL: "Faldune" faldune --root' \
    "$(entries | paste -sd'|')"
expect_true "other settings kept" grep -qx 'lock:	False' "$config"
expect_true "mode kept" grep -qx 'mode:	one' "$config"

printf 'programs: maze --root\nlock: False\n' >"$config"
HOME="$home" sh "$helper" >/dev/null
expect_eq "a one-line list grows by Faldune" 'maze --root|GL: "Faldune" faldune --root' \
    "$(entries | paste -sd'|')"

printf 'lock: False\n' >"$config"
HOME="$home" sh "$helper" >/dev/null
expect_eq "a file without programs: gets the system's list and Faldune" 1 "$(listed)"
expect_true "lock kept" grep -qx 'lock: False' "$config"
finish
