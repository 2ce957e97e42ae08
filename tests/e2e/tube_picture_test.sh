#!/usr/bin/env bash
# "/s" with the default settings: within a few seconds the OpenGL surface shows
# the coloured inside of the tube (many distinct colours, not black), its middle,
# where the eye looks through the farthest ring into the void beyond, stays black,
# and the 30-row band below the surface carries nothing of the tube: black but
# for the banner. The preview inside a host window shows the tube too.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

shots="$FALDUNE_RUN_DIR/tube"
mkdir -p "$shots"
reg_delete_key "$FALDUNE_SETTINGS_KEY"

# Prints "DISTINCT PEAK TINTED MIDDLE_PEAK" of a capture: distinct colours, the
# brightest channel, how many pixels are not grey, and the brightest channel in
# the box of +-HALF pixels around the surface's middle.
picture_report() {
    /usr/bin/python3 - "$1" "$2" "$3" "$4" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
width, height, half = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
pixels = list(im.getdata())
distinct = len(set(pixels))
peak = max(max(p) for p in pixels)
tinted = sum(1 for r, g, b in pixels if not (r == g == b))
cx, cy = width // 2, height // 2
middle = max(max(im.getpixel((x, y))) for x in range(cx - half, cx + half + 1) for y in range(cy - half, cy + half + 1))
print(distinct, peak, tinted, middle)
PY
}

# Polls the surface of the given size until it shows many colours and some
# brightness; prints the last report. The colour swings start slowly and each
# component dims now and then, so this can take some seconds.
wait_for_colour() {  # SECONDS SIZE WIDTH HEIGHT HALF MIN_DISTINCT MIN_PEAK FILE
    local deadline=$((SECONDS + $1)) report=""
    shift
    while :; do
        if capture_gl "$7" "$1"; then
            report=$(picture_report "$7" "$2" "$3" "$4")
            read -r got_distinct got_peak _ <<<"$report"
            [ "$got_distinct" -ge "$5" ] && [ "$got_peak" -ge "$6" ] && break
        fi
        [ "$SECONDS" -ge "$deadline" ] && break
        sleep 0.2
    done
    echo "$report"
}

# Checks a tube picture: WHAT names it; the minimum distinct colours, channel
# peak and tinted pixels it must reach; the rest as wait_for_colour takes them.
expect_tube_picture() {
    local what=$1 seconds=$2 size=$3 width=$4 height=$5 half=$6 min_distinct=$7 min_peak=$8 min_tinted=$9 file=${10}
    local distinct peak tinted middle
    read -r distinct peak tinted middle <<<"$(wait_for_colour "$seconds" "$size" "$width" "$height" "$half" \
        "$min_distinct" "$min_peak" "$file")"
    echo "$what: $distinct colours, peak $peak, $tinted tinted pixels, middle peak $middle"
    expect_true "$what shows many distinct colours (at least $min_distinct)" test "${distinct:-0}" -ge "$min_distinct"
    expect_true "$what is not black (a channel reaches $min_peak)" test "${peak:-0}" -ge "$min_peak"
    expect_true "$what is coloured, not grey ($min_tinted tinted pixels)" test "${tinted:-0}" -ge "$min_tinted"
    expect_eq "$what: the middle, seen through the farthest ring, is black" 0 "${middle:-x}"
}

wine_start "$FALDUNE_SCR" /s
saver=$WINE_PID

expect_tube_picture "the full-screen tube" 40 1024x738 1024 738 6 300 40 10000 "$shots/full.png"

screenshot_root "$shots/root.png"
band=$(/usr/bin/python3 - "$shots/root.png" "$FALDUNE_SOURCE_DIR/windows/resources/banner.bmp" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
art = set(Image.open(sys.argv[2]).convert("RGB").getdata()) | {(0, 0, 0)}
band = [(x, y) for y in range(738, 768) for x in range(1024)]
outside = [p for p in band if not 748 <= p[1] <= 757 and shot.getpixel(p) != (0, 0, 0)]
foreign = [p for p in band if 748 <= p[1] <= 757 and shot.getpixel(p) not in art]
print(len(outside), len(foreign))
PY
)
read -r lit foreign <<<"$band"
expect_eq "band rows 738..747 and 758..767 are black" 0 "$lit"
expect_eq "band rows 748..757 hold only the banner's colours" 0 "$foreign"

send_key Escape
wine_wait "$saver" 10 && rc=0 || rc=$?
expect_eq "the saver closes with exit code" 0 "$rc"

# The preview, in a host window the size of the Display panel's little screen,
# which closes itself after 20 s and with it the preview.
wine_start "$FALDUNE_E2E_BIN/preview_host.exe" "$FALDUNE_SCR" 20 100 100 152 112
host=$WINE_PID
expect_tube_picture "the preview" 15 152x82 152 82 0 40 20 500 "$shots/preview.png"
wine_wait "$host" 40 && rc=0 || rc=$?
expect_eq "the preview ends with its host, exit code" 0 "$rc"
finish
