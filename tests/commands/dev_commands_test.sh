#!/usr/bin/env bash
# The README's developer commands, each run twice, without a display and on an
# X display of the test's own: plain make and make sim (with and without ARGS)
# in a fresh clone; make run; make run-wine with /s, /p and /c; make dist;
# make deb; make bench; make web and make run-web (headless only); and the frame-rate
# scripts (bench/x11/frame_rate.sh runs bench/wine/frame_rate.sh), after their
# programs were deleted, so that they must build them. Every run must succeed
# and leave what it promises: headless, a picture of that mode under its own
# name. The pictures and run-wine's prefix go to a scratch folder: the
# developer's build/wine-run, pictures and display stay as they are.
#
# The commands run in lanes side by side: the fresh clone's, the native build
# folder's, make deb's, one for each run-wine mode (make dist after /c), the faults of run-wine's
# prefix, and the frame-rate scripts; the
# builds of one folder take turns (scripts/build.sh). scripts/test.sh runs this
# after the ctest runs, so that no build races a running test.
#   tests/commands/dev_commands_test.sh
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
repo=$PWD
source tests/harness/wine-env.sh
wine_env_paths

scratch=$(mktemp -d /tmp/faldune-commands.XXXXXX)
trap 'harness_end_spawned; rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM
pictures="$scratch/pictures"
mkdir -p "$pictures" "$scratch/logs"
# Everything the commands start carries this mark, to find what they leave.
mark="FALDUNE_COMMANDS_TEST=$$"
# A command as a developer starts it: none of an outer test environment, the
# pictures and the prefix in the scratch folder.
developer=(env -u DISPLAY -u WINEPREFIX -u FALDUNE_WINE_ENV -u FALDUNE_RUN_DIR -u FALDUNE_DISPLAY_SETUP
           -u FALDUNE_OWN_WINE_ENV -u FALDUNE_WIN_BUILD "$mark" FALDUNE_RUN_PICTURES="$pictures" FALDUNE_PREVIEW_SECONDS=3)

# Where a command's output goes: its name with every unusual character as _.
log_of() { echo "$scratch/logs/${1//[^A-Za-z0-9.,=()-]/_}.log"; }

# Runs a command in the background, its output in its log. Sets COMMAND_PID.
start_command() {  # NAME [VAR=VALUE...] COMMAND...
    local name=$1
    shift
    harness_spawn "${developer[@]}" "$@" >"$(log_of "$name")" 2>&1 || { COMMAND_PID=""; return 1; }
    COMMAND_PID=$HARNESS_PID
    COMMAND_STARTED=$(harness_now_ms)
}
# Waits for it for at most SECONDS; checks that it ended with exit code 0.
end_command() {  # NAME SECONDS
    local rc
    [ -n "$COMMAND_PID" ] || { fail "$1 could not be started"; return 1; }
    if wait_until "$2" _harness_ended "$COMMAND_PID"; then
        wait "$COMMAND_PID" && rc=0 || rc=$?
    else
        harness_end_process "$COMMAND_PID"
        rc="still running after $2 s"
    fi
    expect_eq "$1 succeeds (in $(( ($(harness_now_ms) - COMMAND_STARTED) / 100 ))00 ms)" 0 "$rc"
    [ "$rc" = 0 ] || tail -n 25 "$(log_of "$1")" | awk -v name="$1" '{ print "    " name ": " $0 }' 
}
run_command() {  # NAME SECONDS [VAR=VALUE...] COMMAND...
    local name=$1 seconds=$2
    shift 2
    start_command "$name" "$@"
    end_command "$name" "$seconds"
}

# "WIDTH HEIGHT" and the distinct colours of a picture made after STAMP.
fresh_picture() {  # FILE STAMP WIDTH HEIGHT MIN_DISTINCT
    local width height distinct
    expect_true "$(basename "$1") is written" test "$1" -nt "$2"
    read -r width height _ _ distinct <<<"$(image_stats "$1" 2>/dev/null)"
    expect_eq "$(basename "$1") is ${3}x$4" "${3}x$4" "${width:-none}x${height:-none}"
    expect_true "$(basename "$1") shows a picture (${distinct:-no} colours, at least $5)" test "${distinct:-0}" -ge "$5"
}

# A display of the lane's own, for the runs "with a display".
lane_display() {
    harness_start_xvfb 1024x768x24 "$scratch/logs/xvfb-$1.log" || { fail "no display for $1"; return 1; }
    export DISPLAY
}

# ---- The newcomer's path, in a fresh clone of the repository (with this
# tree's uncommitted changes): plain make lists the commands and runs none;
# make sim builds faldune-sim and prints exactly the lines of a recorded run.
clone_lane() {
    local clone="$scratch/clone" round help out args expected
    git clone -q --no-hardlinks "$repo" "$clone" &&
        git -C "$repo" ls-files -z --cached --others --exclude-standard | (cd "$repo" && tar -c --null -T - -f -) |
        tar -x -C "$clone" || { fail "no fresh clone"; return 1; }
    # The first recorded run of the independent model: its arguments and its lines.
    args=$(sed -n 's/^\$ faldune-sim //p' tests/golden/reference_runs.txt | head -n 1)
    expected=$(awk '/^\$ faldune-sim /{ n++; next } /^#/{ next } n == 1' tests/golden/reference_runs.txt)
    for round in 1 2; do
        out=$(cd "$clone" && "${developer[@]}" make 2>&1) && rc=0 || rc=$?
        expect_eq "plain make ($round) exits" 0 "$rc"
        expect_eq "and lists the commands of the README's Start here" "" \
            "$(for c in run run-wine run-web sim test; do grep -q "^make $c " <<<"$out" || echo "make $c"; done)"
        expect_false "and builds nothing" test -e "$clone/build"
    done
    for round in 1 2; do
        out=$(cd "$clone" && "${developer[@]}" make -s sim ARGS="$args" 2>"$(log_of "make sim ($round)")") && rc=0 || rc=$?
        expect_eq "make sim ARGS=\"$args\" ($round, fresh clone) exits" 0 "$rc"
        expect_true "and prints the independent model's $(wc -l <<<"$expected") lines, and nothing else" test "$out" = "$expected"
        out=$(cd "$clone" && "${developer[@]}" make -s sim 2>/dev/null) && rc=0 || rc=$?
        expect_eq "make sim without ARGS ($round) runs faldune-sim's default run" "0 tube points=90 rings=90" "$rc $(head -n 1 <<<"$out")"
        sim_help "$clone"
    done
    rm -rf "$clone"
    ok
}

# faldune-sim --help, run through make sim ARGS=--help in CLONE.
sim_help() {  # CLONE
    local help field missing=""
    help=$(cd "$1" && "${developer[@]}" make -s sim ARGS=--help 2>"$scratch/logs/sim.err") && rc=0 || rc=$?
    expect_eq "make sim ARGS=--help exits" 0 "$rc"
    expect_true "it prints the usage" grep -q '^usage: faldune-sim ' <<<"$help"
    expect_eq "and faldune-sim writes nothing to stderr" "" "$("$1/build/native/sim/faldune-sim" --help 2>&1 >/dev/null)"
    # Every field of a run's digest lines is explained, as "    NAME  ...".
    for field in $("$1/build/native/sim/faldune-sim" --frame-ms 0,16 | grep -o '[a-z]*=' | tr -d = | sort -u) frame; do
        grep -qE "^    $field +[^ ]" <<<"$help" || missing+=" $field"
    done
    expect_eq "every field of the digest lines is explained" "" "$missing"
    # (That the README shows the same explanation is tests/native/digest_lines_test.cpp's.)
}

# ---- make run, make bench: the native build folder.
# make deb builds from a copy of the tree, in a folder of its own.
deb_lane() {
    local round stamp="$scratch/deb.stamp" deb
    for round in 1 2; do
        touch "$stamp"
        run_command "make deb ($round)" 300 make deb
        # The package nearest the top of build/ (a packager's working copies lie deeper).
        deb=$(find "$repo/build" -name 'faldune_*.deb' -newer "$stamp" 2>/dev/null |
            awk -F/ '{ print NF, $0 }' | sort -n | sed -n '1s/^[0-9]* //p')
        expect_true "make deb ($round) writes a package under build/ (${deb#"$repo"/})" test -n "$deb"
        expect_true "which installs the program for XScreenSaver" \
            grep -q '/usr/libexec/xscreensaver/faldune$' <<<"$(dpkg-deb -c "${deb:-/dev/null}" 2>/dev/null)"
    done
    # The arm64 package, cross-built beside the last one.
    run_command "make deb DEB_HOST_ARCH=arm64" 300 make deb DEB_HOST_ARCH=arm64
    expect_eq "make deb DEB_HOST_ARCH=arm64 writes an arm64 package beside the $(dpkg --print-architecture) one" \
        "$(printf '%s\n' arm64 "$(dpkg --print-architecture)" | sort | xargs)" \
        "$(find "$repo/build/deb" -maxdepth 1 -name 'faldune_*.deb' -newer "$stamp" -exec dpkg-deb -f {} Architecture \; |
           sort | xargs)"
    ok
}

native_lane() {
    trap 'harness_end_spawned; harness_stop_xvfb' EXIT
    lane_display native || return 1
    local round stamp deb
    for round in 1 2; do
        stamp="$scratch/native-$round.stamp"
        touch "$stamp"
        run_command "make run ($round, no display)" 120 make run
        fresh_picture "$pictures/faldune.png" "$stamp" 1024 768 200

        # On the display: the window shows the tube until a key closes it.
        xdotool mousemove 500 400
        start_command "make run ($round, display)" DISPLAY="$DISPLAY" make run
        expect_true "make run ($round) shows the tube on the display" wait_until 60 picture_lit 0.02 0 0 1024 738
        xdotool key a
        end_command "make run ($round, display)" 20

        run_command "make bench ($round)" 300 BENCH_ARGS=--benchmark_min_time=0.01 make bench
        expect_true "make bench ($round) measures the frame" \
            grep -q '^BM_DrawTubeFrame/150 ' "$(log_of "make bench ($round)")"
    done
    harness_stop_xvfb
    ok
}

# ---- make run-wine MODE=/s, /p, /c, each in a lane of its own; make dist after /c.
# Whether the visible 500x294 dialog is on the display (asked only once
# run-wine has made its prefix, which asking would make in its place).
dialog_shown() {
    [ -f "$WINEPREFIX/system.reg" ] || return 1
    awk '/ visible=1 / && match($0, /rect=[-0-9]+,[-0-9]+,[-0-9]+,[-0-9]+/) {
             split(substr($0, RSTART + 5, RLENGTH - 5), r, ","); if (r[3] - r[1] == 500 && r[4] - r[2] == 294) found = 1 }
         END { exit !found }' <<<"$(windows_list)"
}

wine_lane() {
    local mode=$1 round stamp name
    trap 'harness_end_spawned; harness_stop_xvfb' EXIT
    lane_display "wine-$mode" || return 1
    export WINEPREFIX="$scratch/wine-run-$mode"  # what run-wine uses on the display, for the checks
    for round in 1 2; do
        stamp="$scratch/wine-$mode-$round.stamp"
        touch "$stamp"
        run_command "make run-wine MODE=/$mode ($round, no display)" 180 make run-wine "MODE=/$mode"
        case "$mode" in
            s) fresh_picture "$pictures/faldune-wine-s.png" "$stamp" 1024 768 200
               expect_true "its top row is drawn, not black" test "$(region_max "$pictures/faldune-wine-s.png" 0 0 1024 1)" -gt 0
               expect_true "its left column is drawn, not black" test "$(region_max "$pictures/faldune-wine-s.png" 0 0 1 738)" -gt 0 ;;
            p) fresh_picture "$pictures/faldune-wine-p.png" "$stamp" 304 224 100 ;;
            c) fresh_picture "$pictures/faldune-wine-c.png" "$stamp" 500 294 20
               expect_true "it is the dialog with the default settings, as docs/dialog.png shows it" \
                   cmp -s <(convert "$pictures/faldune-wine-c.png" rgb:-) <(convert "$repo/docs/dialog.png" rgb:-) ;;
        esac

        name="make run-wine MODE=/$mode ($round, display)"
        start_command "$name" DISPLAY="$DISPLAY" FALDUNE_RUN_PREFIX="$WINEPREFIX" make run-wine "MODE=/$mode"
        case "$mode" in
            s) expect_true "/s ($round) shows the saver on the display" wait_for_gl_surface 60 1024x738
               close_with_escape
               end_command "$name" 30 ;;
            p) expect_true "/p ($round) shows the preview on the display" wait_for_gl_surface 60 304x194
               end_command "$name" 30 ;;  # the host closes itself after FALDUNE_PREVIEW_SECONDS
            c) expect_true "/c ($round) shows the dialog on the display" wait_until 60 dialog_shown
               close_with_escape
               end_command "$name" 30 ;;
        esac
        wineserver -k 2>/dev/null  # rather than waiting the seconds it stays after its last program
    done
    if [ "$mode" = c ]; then
        for round in 1 2; do
            touch "$stamp"
            run_command "make dist ($round)" 300 make dist
            expect_true "make dist ($round) writes build/dist/faldune-setup.exe" test "$repo/build/dist/faldune-setup.exe" -nt "$stamp"
            expect_eq "and one build/dist/faldune-VERSION.zip" 1 \
                "$(find "$repo/build/dist" -name 'faldune-*.zip' -newer "$stamp" | wc -l)"
        done
    fi
    harness_stop_xvfb
    ok
}
# What run-wine writes outside the program's settings is the prefix it uses on
# a display: a folder in its place that is not a prefix is refused and kept as
# it is, a first run cut short leaves nothing half made, and two first runs at
# once both run, on one prefix.
prefix_faults_lane() {
    trap 'harness_end_spawned; harness_stop_xvfb' EXIT
    lane_display prefix-faults || return 1
    local prefix="$scratch/faults/wine-run" name first second rc1 rc2
    local run=(DISPLAY="$DISPLAY" FALDUNE_RUN_PREFIX="$prefix" make run-wine MODE=/p)
    mkdir -p "$prefix"
    echo "my notes" >"$prefix/notes.txt"
    name="make run-wine, a folder in its prefix's place"
    start_command "$name" "${run[@]}"
    wait_until 120 _harness_ended "$COMMAND_PID"
    wait "$COMMAND_PID" && rc1=0 || rc1=$?
    expect_true "$name: refused (exit $rc1)" test "$rc1" != 0
    expect_true "with a message naming it" grep -q "$prefix is not a Wine prefix" "$(log_of "$name")"
    expect_eq "and the folder kept as it was" "notes.txt:my notes" "$(cd "$prefix" && grep -H . ./*  | sed 's|^\./||')"
    rm -rf "$prefix"

    name="make run-wine, cut short while it makes its prefix"
    making() { compgen -G "$prefix.new.*" >/dev/null || [ -e "$prefix" ]; }
    start_command "$name" "${run[@]}"
    expect_true "$name: it starts making the prefix" wait_until 120 making
    harness_end_process "$COMMAND_PID" TERM
    expect_true "nothing half made is left" eval '! compgen -G "$prefix.new.*" >/dev/null && { [ ! -e "$prefix" ] || [ -f "$prefix/system.reg" ]; }'

    rm -rf "$prefix"
    start_command "make run-wine, first of two at once" "${run[@]}"
    first=$COMMAND_PID
    start_command "make run-wine, second of two at once" "${run[@]}"
    second=$COMMAND_PID
    wait_until 120 _harness_ended "$first"
    wait_until 120 _harness_ended "$second"
    wait "$first" && rc1=0 || rc1=$?
    wait "$second" && rc2=0 || rc2=$?
    expect_eq "two first runs at once both succeed" "0 0" "$rc1 $rc2"
    expect_true "on one whole prefix, with nothing left beside it" \
        eval '[ -f "$prefix/system.reg" ] && ! compgen -G "$prefix.new.*" >/dev/null'
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    harness_stop_xvfb
    ok
}

# Wine reads input late while a program starts: a key press that arrives too
# early is lost, so it is sent again until the program has ended.
close_with_escape() {
    local attempt
    for attempt in 1 2 3 4 5 6; do
        send_key Escape
        wait_until 5 _harness_ended "$COMMAND_PID" && return 0
    done
}

# ---- make web and make run-web: the web build folder. Headless, run-web
# pictures the page in headless Chromium; with a desktop it would open the
# desktop's browser, which a test does not do.
web_lane() {
    local round stamp
    for round in 1 2; do
        stamp="$scratch/web-$round.stamp"
        touch "$stamp"
        run_command "make web ($round)" 300 make web
        expect_true "make web ($round) leaves the page in build/web" \
            test -s "$repo/build/web/index.html" -a -s "$repo/build/web/faldune.js" -a -s "$repo/build/web/service-worker.js"
        run_command "make run-web ($round, no display)" 120 make run-web
        fresh_picture "$pictures/faldune-web.png" "$stamp" 1024 768 200
    done
    ok
}

# ---- The frame-rate scripts, after their programs are deleted: they build them.
frame_rate_lane() {
    local round name
    for round in 1 2; do
        rm -f "$repo/build/native/bench/x11/faldune_frame_rate_x11" "$repo/build/win/bench/wine/faldune_frame_rate.exe"
        name="bench/x11/frame_rate.sh ($round)"
        run_command "$name" 300 FRAME_RATE_MIN_RATIO=0 bench/x11/frame_rate.sh 0.2 1
        expect_eq "it measures the five native modes at both tubes" 10 \
            "$(grep -cE '^round 1 mode=[a-z-]+ tube=(90x90|150x150) frames=[1-9]' "$(log_of "$name")")"
        expect_eq "and, through bench/wine/frame_rate.sh, the three Wine modes at both tubes" 6 \
            "$(grep -cE '^mode=(saver|clear|arrays) surface=1024x738 tube=(90x90|150x150) frames=[1-9]' "$(log_of "$name")")"
    done
    ok
}

lane() {
    case "$1" in
        clone) clone_lane ;;
        native) native_lane ;;
        deb) deb_lane ;;
        wine-*) wine_lane "${1#wine-}" ;;
        prefix-faults) prefix_faults_lane ;;
        frame-rate) frame_rate_lane ;;
        web) web_lane ;;
    esac
}
run_rows lane clone native deb wine-s wine-p wine-c prefix-faults frame-rate web

none_left() { [ -z "$(harness_survivors "$mark")" ]; }
expect_true "the commands leave no process behind" wait_until 15 none_left
harness_survivors "$mark" | sed 's/^/left behind: /'
finish
