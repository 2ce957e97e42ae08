#!/usr/bin/env bash
# The harness core that every test stands on: the one allocator of X displays
# (its range, stale locks, servers ended with TERM, what a run leaves behind), its waits, the ending of what a test started (a group, a tree,
# a process that ignores the polite signal) and the search for processes left
# behind that scripts/test.sh ends its run with.
source "$(dirname "${BASH_SOURCE[0]}")/harness_core.sh"
scratch=$(mktemp -d /tmp/faldune-harness-core.XXXXXX)
trap 'harness_end_spawned; harness_stop_xvfb; rm -rf "$scratch"' EXIT

# ---- FALDUNE_DISPLAYS and the one allocator (xdisplays.py)
displays=$(dirname "${BASH_SOURCE[0]}")/xdisplays.py
# A free number of the range this test was given (FALDUNE_DISPLAYS).
one=$(/usr/bin/python3 "$displays" free) || { fail "no free display in ${FALDUNE_DISPLAYS:-100-899}"; finish; }
export FALDUNE_TEST_RUN="harness-core-test.$$"
(FALDUNE_DISPLAYS=$one harness_start_xvfb 640x480x24 "$scratch/xvfb1.log"; echo "$? $DISPLAY $HARNESS_XVFB_PID" >"$scratch/started")
read -r rc display first <"$scratch/started"
expect_eq "a range of one free number starts Xvfb on it" "0 :$one" "$rc $display"
expect_true "and the server answers" eval 'xdpyinfo -display ":$one" >/dev/null'
(FALDUNE_DISPLAYS="$one-$one" harness_start_xvfb 640x480x24 "$scratch/xvfb2.log") 2>"$scratch/taken.err" && rc=0 || rc=$?
expect_eq "with that number taken, a second start fails" 1 "$rc"
expect_true "saying which range it had" grep -q "free display of $one-$one" "$scratch/taken.err"
harness_stop_xvfb "$first" "$one"
expect_true "stopping ends the server" _harness_ended "$first"
expect_true "and frees its number, lock and socket" eval "[ ! -e /tmp/.X$one-lock ] && [ ! -e /tmp/.X11-unix/X$one ]"
expect_eq "a run that ended its servers left none behind" "0" "$(/usr/bin/python3 "$displays" left "$FALDUNE_TEST_RUN"; echo $?)"

# A server killed outright leaves its lock and socket; the number is not lost.
FALDUNE_DISPLAYS=$one harness_start_xvfb 640x480x24 "$scratch/xvfb4.log"
killed=$HARNESS_XVFB_PID
kill -KILL "$killed"
wait "$killed" 2>/dev/null
expect_true "a killed server leaves its lock" test -e "/tmp/.X$one-lock"
left=$(/usr/bin/python3 "$displays" left "$FALDUNE_TEST_RUN") && rc=0 || rc=$?
expect_eq "which the run's check finds and fails" "1 :$one (Xvfb $killed, gone) left its lock behind" "$rc $left"
expect_true "and clears, with the socket" eval "[ ! -e /tmp/.X$one-lock ] && [ ! -e /tmp/.X11-unix/X$one ]"
unset FALDUNE_TEST_RUN
# A lock whose process is gone, with its socket, as a killed run of another kind leaves it.
sleep 0 & dead=$!
wait "$dead"
printf '%10d\n' "$dead" >"/tmp/.X$one-lock"
/usr/bin/python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "/tmp/.X11-unix/X$one"
FALDUNE_DISPLAYS=$one harness_start_xvfb 640x480x24 "$scratch/xvfb5.log" && rc=0 || rc=$?
expect_eq "a stale lock is cleared and its number taken again" "0 :$one" "$rc $DISPLAY"
harness_stop_xvfb
# A lock whose process lives (this shell's) is someone's server: its number is skipped.
printf '%10d\n' "$$" >"/tmp/.X$one-lock"
(FALDUNE_DISPLAYS=$one harness_start_xvfb 640x480x24 "$scratch/xvfb6.log") 2>/dev/null && rc=0 || rc=$?
expect_eq "a live lock's number is not taken" 1 "$rc"
expect_eq "and its lock is kept" "$$" "$(tr -d ' ' <"/tmp/.X$one-lock")"
rm -f "/tmp/.X$one-lock"
# Python tests take their displays from the same range.
expect_eq "the Python allocator takes the range's number" ":$one" \
    "$(FALDUNE_DISPLAYS=$one /usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import xdisplays
with xdisplays.xvfb("320x240x24") as display: print(display)' "$(dirname "$displays")")"
expect_true "and ends it, its number free again" eval "[ ! -e /tmp/.X$one-lock ] && [ ! -e /tmp/.X11-unix/X$one ]"
status=$(FALDUNE_DISPLAYS=$one /usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import xdisplays
number, server = xdisplays.start("320x240x24", "/dev/null")
xdisplays.stop(server.pid, number, server)
print(server.returncode)' "$(dirname "$displays")")
expect_true "with TERM, which the server answers by exiting itself (status $status; KILL reads -9)" test "$status" -ge 0
for range in abc 9-3 5- -5 "1 2"; do
    (FALDUNE_DISPLAYS=$range harness_start_xvfb 640x480x24 "$scratch/xvfb3.log") 2>"$scratch/bad.err" && rc=0 || rc=$?
    expect_eq "FALDUNE_DISPLAYS='$range' is refused" 2 "$rc"
    expect_true "naming the variable" grep -q "FALDUNE_DISPLAYS must be LOW-HIGH" "$scratch/bad.err"
done

# ---- wait_until
polls=0
third_poll() { polls=$((polls + 1)); [ "$polls" -ge 3 ]; }
expect_true "wait_until polls until the command succeeds" wait_until 5 third_poll
expect_eq "and stops polling then" 3 "$polls"
started=$(harness_now_ms)
wait_until 0.3 false && rc=0 || rc=$?
expect_eq "a command that never succeeds fails the wait" 1 "$rc"
expect_true "once the deadline of 0.3 s has passed" test $(($(harness_now_ms) - started)) -ge 300
wait_until 1.5x true 2>/dev/null && rc=0 || rc=$?
expect_eq "seconds that are no number are refused" 2 "$rc"

# ---- Ending what a test started, and finding what is left
mark="FALDUNE_HARNESS_CORE_TEST=$$"
gone() { [ -z "$(harness_survivors "$mark")" ]; }
# A group whose member ignores TERM: the group still ends.
harness_spawn env "$mark" bash -c 'trap "" TERM; sleep 300 & sleep 301; wait' >/dev/null 2>&1
leader=$HARNESS_PID
expect_true "the spawned command leads its own group" test "$(ps -o pgid= -p "$leader" | tr -d ' ')" = "$leader"
expect_true "its processes run" wait_until 5 eval '[ "$(harness_survivors "$mark" | wc -l)" -ge 3 ]'
harness_end_process "$leader" TERM
expect_true "ending it with TERM ends the whole group, KILL for what ignores TERM" gone
# A process of this shell's own group: its tree ends, and nothing of this shell.
env "$mark" bash -c 'sleep 302 & sleep 303; wait' >/dev/null 2>&1 &
child=$!
expect_true "a child of the shell's own group runs" wait_until 5 eval '[ "$(harness_survivors "$mark" | wc -l)" -ge 3 ]'
harness_end_process "$child"
expect_true "ending it ends its tree" gone
# An orphan (its parent ended at once), as a killed script leaves one.
( env "$mark" setsid sleep 304 >/dev/null 2>&1 & )
expect_true "a process left behind is found by its mark" wait_until 5 eval '[ -n "$(harness_survivors "$mark")" ]'
expect_true "and named" grep -q ' sleep 304 $' <<<"$(harness_survivors "$mark")"
export FALDUNE_HARNESS_CORE_TEST=$$
expect_eq "this shell and its subshells, marked too, are not" "" "$(harness_survivors "$mark" | grep -v 'sleep 304')"
for pid in $(harness_survivors "$mark" | cut -d' ' -f1); do harness_end_process "$pid"; done
expect_true "and once ended, none is left" gone
finish
