#!/usr/bin/env bash
# faldune in a window someone else made, as the settings GUI's preview runs it:
# the tube lights the surface, the banner sits in a black band of 30 rows, the
# surface follows a resize of the host, and the host's destruction ends the
# program cleanly, within a second whatever a frame costs. It selects no
# input on the host.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x11_harness.sh"
x11_start
host_start 800 600
faldune_start --window-id "$HOST"
shot="$X11_RUN_DIR/shot.png"

# The tube starts dark and brightens over the first seconds.
expect_true "the tube lights the surface" wait_until 30 picture_lit 0.03 0 0 800 570 "$HOST"
screenshot "$shot" "$HOST"
expect_eq "rows of the band above the banner are black" 0 "$(region_max "$shot" 0 570 800 10)"
expect_eq "rows of the band below the banner are black" 0 "$(region_max "$shot" 0 590 800 10)"
read -r first last <<<"$(lit_columns "$shot" 580 10)"
# Art inside 22 black columns at each end, left edge between 0 and 800 - 230.
expect_true "the banner is in the band ($first..$last)" \
    test "$first" != none -a "$first" -ge 22 -a "$last" -le $((800 - 22)) -a $((last - first)) -lt 230
expect_eq "the host hears of nothing but what xev asked for" "StructureNotify" \
    "$(selected_events "$HOST")"

xdotool windowsize "$HOST" 900 700
expect_true "the surface grows with the host" wait_until 10 picture_lit 0.01 800 600 100 70 "$HOST"
screenshot "$shot" "$HOST"
expect_true "the old band is surface now" test "$(region_max "$shot" 0 575 800 20)" -gt 0
expect_eq "the band moved to the new bottom" 0 "$(region_max "$shot" 0 670 900 10)"
read -r first last <<<"$(lit_columns "$shot" 680 10)"
expect_true "the banner follows to the new band ($first..$last)" test "$first" != none -a "$last" -le $((900 - 22))

kill "$HOST_PID"
started=$(harness_now_ms)
faldune_wait 5
elapsed=$(($(harness_now_ms) - started))
expect_eq "destroying the host ends faldune with exit 0" 0 "$FALDUNE_RC"
expect_true "within 1 s (took $elapsed ms)" test "$elapsed" -lt 1000
expect_true "without an X error message" eval "! grep -qi 'error' '$X11_RUN_DIR/faldune.err'"

# The host's end ends faldune within a second however long its frames take:
# the largest tube drawn on one core, and a host that grabs the server as it
# is destroyed, so that each request of ours (a frame's buffer swap, the
# clean-up) waits for as long as the grab lasts (5 s).
ends_within_a_second() {  # WHAT: the host's end was just set off
    local started elapsed
    started=$(harness_now_ms)
    faldune_wait 10
    elapsed=$(($(harness_now_ms) - started))
    expect_eq "$1: exit 0" 0 "$FALDUNE_RC"
    expect_true "$1: within 1 s (took $elapsed ms)" test "$elapsed" -lt 1000
}
host_start 800 600
faldune_start_on 0 --window-id "$HOST" --x-res 150 --y-res 150
expect_true "the largest tube on one core lights the surface" wait_until 30 picture_lit 0.03 0 0 800 570 "$HOST"
kill "$HOST_PID"
ends_within_a_second "the largest tube on one core, host destroyed"

test_host_start grabbing 800 600 5
faldune_start --window-id "$HOST"
expect_true "in a host that will grab the server: the surface is up" wait_until 30 picture_lit 0.03 0 0 800 570 "$HOST"
kill -TERM "$HOST_PID"
ends_within_a_second "host destroyed under a 5 s server grab"
finish
