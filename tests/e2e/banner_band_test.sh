#!/usr/bin/env bash
# "/s" on a 1024x768 screen: the banner bitmap shows, pixel for pixel, in rows
# 748..757 of the 30-row band below the OpenGL surface, the rest of the band is
# black, and its left edge follows (cos(t x pi/60) + 1) x 397 for the time t
# since the saver started: every screenshot, read back through that cosine,
# points to the same start time, shortly after the program was launched.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

shots="$FALDUNE_RUN_DIR/banner"
mkdir -p "$shots"
now() { date +%s.%N; }

launched=$(now)
wine_start "$FALDUNE_SCR" /s
saver=$WINE_PID
wait_for_painting 30 1024x738 || fail "the saver's surface does not paint"

# Three screenshots a few seconds apart, each with the wall-clock time around it.
: >"$shots/times"
for i in 1 2 3; do
    before=$(now)
    screenshot_root "$shots/shot$i.png"
    after=$(now)
    echo "$shots/shot$i.png $before $after" >>"$shots/times"
    [ "$i" -lt 3 ] && sleep 3  # the banner's positions are sampled over six seconds
done
send_key Escape
wine_wait "$saver" 10 || true

# For each screenshot: where the banner art sits in the band, whether the rest
# of the band is black, and the start time that the position implies.
report=$(/usr/bin/python3 - "$FALDUNE_SOURCE_DIR/windows/resources/banner.bmp" "$launched" "$shots/times" <<'PY'
import math
import sys
from PIL import Image

art = Image.open(sys.argv[1]).convert("RGB")
art_rows = [[art.getpixel((x, y)) for x in range(art.width)] for y in range(art.height)]
launched = float(sys.argv[2])
WIDTH, HEIGHT, BAND = 1024, 768, 30
TOP = HEIGHT - 20
HALF_TRAVEL = (WIDTH - 230) * 0.5
RADIANS_PER_SECOND = 0.05235987755982988
FRAME_AGE = 0.5  # seconds: a slow frame, or the screen catching up with the window

starts = []
for line in open(sys.argv[3]):
    path, before, after = line.split()
    shot = Image.open(path).convert("RGB")
    if shot.size != (WIDTH, HEIGHT):
        print(f"FAIL {path}: screen is {shot.size}")
        continue
    band = [[shot.getpixel((x, y)) for x in range(WIDTH)] for y in range(HEIGHT - BAND, HEIGHT)]
    rows = band[TOP - (HEIGHT - BAND):TOP - (HEIGHT - BAND) + art.height]
    found = [left for left in range(WIDTH - art.width + 1)
             if all(row[left:left + art.width] == art_row for row, art_row in zip(rows, art_rows))]
    if len(found) != 1:
        print(f"FAIL {path}: the banner art is found at columns {found[:5]} of rows {TOP}..{TOP + art.height - 1}")
        continue
    left = found[0]
    lit = [(x, HEIGHT - BAND + y) for y, row in enumerate(band) for x, colour in enumerate(row)
           if colour != (0, 0, 0) and not (left <= x < left + art.width and TOP <= HEIGHT - BAND + y < TOP + art.height)]
    if lit:
        print(f"FAIL {path}: {len(lit)} pixels of the band outside the banner are not black, first at {lit[0]}")
    else:
        print(f"PASS {path}: the banner is at x {left}, rows {TOP}..{TOP + art.height - 1}, the rest of the band is black")
    # The drawn column is the edge with its fraction dropped, so the edge lies in [left, left + 1).
    # Invert the cosine on its first half swing (0..60 s, edge falling from 794 to 0).
    def seconds_at(edge):
        return math.acos(max(-1.0, min(1.0, edge / HALF_TRAVEL - 1.0))) / RADIANS_PER_SECOND
    latest, earliest = seconds_at(left), seconds_at(left + 1)
    before, after = float(before), float(after)
    # The frame on the screen was drawn at most FRAME_AGE before the shot began and
    # no later than it ended, so the start lies in [before - FRAME_AGE - latest, after - earliest].
    starts.append((before - FRAME_AGE - latest, after - earliest))
    print(f"INFO {path}: {before - launched:.2f}..{after - launched:.2f} s after launch, "
          f"banner at {earliest:.2f}..{latest:.2f} s of its swing")

if len(starts) == 3:
    low = max(a for a, _ in starts)
    high = min(b for _, b in starts)
    spans = [(round(a - launched, 2), round(b - launched, 2)) for a, b in starts]
    if low <= high:
        print(f"PASS the positions agree on one start time, {low - launched:.2f}..{high - launched:.2f} s after launch")
    else:
        print(f"FAIL the positions do not follow one cosine: they imply start times {spans} s after launch")
    if high >= launched and low <= launched + 4.0:
        print("PASS the saver started within 4 s of its launch")
    else:
        print(f"FAIL the implied start, {spans} s after launch, is not within 4 s of it")
PY
)
echo "$report"
while read -r verdict rest; do
    case "$verdict" in
        PASS) pass "$rest" ;;
        FAIL) fail "$rest" ;;
    esac
done <<<"$report"
expect_eq "checks made" 5 "$(grep -cE '^(PASS|FAIL)' <<<"$report")"
finish
