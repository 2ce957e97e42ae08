#!/usr/bin/env bash
# The harness core that every test stands on: the display range it takes Xvfb
# numbers from, its waits, the ending of what a test started (a group, a tree,
# a process that ignores the polite signal) and the search for processes left
# behind that scripts/test.sh ends its run with.
source "$(dirname "${BASH_SOURCE[0]}")/harness_core.sh"
scratch=$(mktemp -d /tmp/faldune-harness-core.XXXXXX)
trap 'harness_end_spawned; harness_stop_xvfb; rm -rf "$scratch"' EXIT

# ---- FALDUNE_DISPLAYS
free_display() {  # the first number from $1 on with no server
    local n=$1
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}
one=$(free_display 960)
FALDUNE_DISPLAYS=$one harness_start_xvfb 640x480x24 "$scratch/xvfb1.log" && rc=0 || rc=$?
expect_eq "a range of one free number starts Xvfb on it" "0 :$one" "$rc $DISPLAY"
expect_true "and the server answers" eval 'xdpyinfo -display ":$one" >/dev/null'
first=$HARNESS_XVFB_PID
(FALDUNE_DISPLAYS="$one-$one" harness_start_xvfb 640x480x24 "$scratch/xvfb2.log") 2>"$scratch/taken.err" && rc=0 || rc=$?
expect_eq "with that number taken, a second start fails" 1 "$rc"
expect_true "saying which range it had" grep -q "free display of $one-$one" "$scratch/taken.err"
harness_stop_xvfb
expect_true "stopping ends the server" _harness_ended "$first"
expect_true "and frees its number" wait_until 5 eval "[ ! -e /tmp/.X$one-lock ]"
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
checks_finish
