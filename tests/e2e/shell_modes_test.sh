#!/usr/bin/env bash
# Command lines that ask for no saver end the process with -1 (255 as an exit
# code's low 8 bits) without showing anything.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

for arguments in "/p 12345" "/l 12345" "/p" "/p abc" "/p 99999999999" "/p -5" "/p 0" "/x" "/X" "/d" "/a" "/A 12"; do
    # shellcheck disable=SC2086  # the arguments are split on purpose
    wine_run 20 "$FALDUNE_SCR" $arguments && rc=0 || rc=$?
    expect_eq "faldune.scr $arguments exits -1" 255 "$rc"
done
finish
