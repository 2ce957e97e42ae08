#!/usr/bin/python3
"""Draws Faldune's art and writes it as the resource files the build embeds.

    /usr/bin/python3 tools/make_art.py [output-folder]   (default: windows/resources/)

Writes banner.bmp (bitmap 101), dialog_face.bmp (102), slider_panel.bmp (103),
slider_knob.bmp (104) and faldune.ico. The output depends only on this script
and the DejaVu fonts: a second run gives the same bytes.

All positions are pixels of the dialog's client area, which the face fills from
(0, 0). What the slider code relies on (the track rows and spans, the OK and
Cancel areas, the panel's place) comes from dialog_geometry.py.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp_files import bmp_24, bmp_8, ico  # noqa: E402
from dialog_geometry import (BUTTON_BOTTOM, BUTTON_TOP, BUTTONS, CORNER_RADIUS, FACE_HEIGHT, FACE_WIDTH,  # noqa: E402
                             KNOB_HEIGHT, KNOB_WIDTH, LEFT_TRACK, PANEL_HEIGHT, PANEL_LEFT, PANEL_TOP, PANEL_WIDTH,
                             REGION_ARGS, RIGHT_TRACK, TRACK_ROWS, TRACKS)
from round_rect_region import inside_mask, round_rect_spans  # noqa: E402

FONT_DIR = "/usr/share/fonts/truetype/dejavu"

BANNER_WIDTH, BANNER_HEIGHT = 230, 10
BANNER_BLACK_ENDS = 30  # the banner moves well under a column per frame

SHADES = ("red", "green", "blue")  # a track's colour channel, by name
TITLE_TOP, TITLE_BOTTOM = 26, 86
FOOTER_TOP, FOOTER_BOTTOM = 232, 268

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT = (223, 223, 223)
FACE = (192, 192, 192)
SHADOW = (128, 128, 128)
DARK_SHADOW = (64, 64, 64)
TRACK_GREY = (144, 144, 144)
TITLE_BACK = (20, 24, 46)
TITLE_INK = (250, 206, 112)
SUBTITLE_INK = (170, 180, 208)
FOOTER_INK = (64, 64, 64)
LABEL_INK = {"red": (200, 0, 0), "green": (0, 136, 0), "blue": (0, 0, 216)}
FULL = {"red": (255, 0, 0), "green": (0, 255, 0), "blue": (0, 0, 255)}

RAMP_STEPS = 50   # shades per colour track: 150 columns in runs of three
INK_LEVELS = 6    # coverage levels of anti-aliased text, to keep the palette small


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def ramp_colour(shade, step):
    """Step 0 is the grey of the plain tracks, the last step the full colour."""
    t = step / (RAMP_STEPS - 1)
    return tuple(round(g + (f - g) * t) for g, f in zip(TRACK_GREY, FULL[shade]))


def ramp_step(x, first, last):
    return round((x - first) * (RAMP_STEPS - 1) / (last - first))


# --- drawing helpers -------------------------------------------------------

def ink_of(text, typeface):
    """The text's coverage (0..255) cropped to the pixels it inks, and the row
    of its first inked pixel counted from the baseline (negative: above it)."""
    left, top, right, bottom = typeface.getbbox(text, anchor="ls")
    mask = Image.new("L", (right - left + 8, bottom - top + 8), 0)
    ImageDraw.Draw(mask).text((4 - left, 4 - top), text, font=typeface, fill=255, anchor="ls")
    box = mask.getbbox()
    return mask.crop(box), box[1] - (4 - top)


def put_ink(image, mask, left, top, colour):
    """Blends colour over the image through the mask's quantised coverage."""
    pixels = image.load()
    cover = mask.load()
    for y in range(mask.height):
        for x in range(mask.width):
            level = round(cover[x, y] * INK_LEVELS / 255)
            if level == 0:
                continue
            t = level / INK_LEVELS
            under = pixels[left + x, top + y]
            pixels[left + x, top + y] = tuple(round(u + (c - u) * t) for u, c in zip(under, colour))


def put_text(image, text, typeface, colour, x, top=None, baseline=None, align="left", box=None):
    """Writes text with its ink starting at row top, or with its letters
    standing on row baseline (the last row a capital inks is baseline - 1).
    x is the ink's left, right or middle column; box (left, right, top,
    bottom), if given, must hold all of the ink."""
    mask, rise = ink_of(text, typeface)
    if top is None:
        top = baseline + rise
    if align == "right":
        left = x - mask.width + 1
    elif align == "centre":
        left = x - mask.width // 2
    else:
        left = x
    if box is not None:
        box_left, box_right, box_top, box_bottom = box
        assert box_left <= left and left + mask.width - 1 <= box_right, (text, left, mask.width)
        assert box_top <= top and top + mask.height - 1 <= box_bottom, (text, top, mask.height)
    put_ink(image, mask, left, top, colour)
    return left, top, mask.width, mask.height


def bevelled_box(draw, x0, y0, x1, y1, fill, outer_top_left, inner_top_left, outer_bottom_right, inner_bottom_right):
    """A 3-D box with a two-pixel bevel: one pair of shades along the top and left, another along the bottom and right."""
    draw.rectangle((x0, y0, x1, y1), fill=fill)
    draw.line((x0, y0, x1 - 1, y0), fill=outer_top_left)
    draw.line((x0, y0, x0, y1 - 1), fill=outer_top_left)
    draw.line((x0 + 1, y0 + 1, x1 - 2, y0 + 1), fill=inner_top_left)
    draw.line((x0 + 1, y0 + 1, x0 + 1, y1 - 2), fill=inner_top_left)
    draw.line((x0, y1, x1, y1), fill=outer_bottom_right)
    draw.line((x1, y0, x1, y1), fill=outer_bottom_right)
    draw.line((x0 + 1, y1 - 1, x1 - 1, y1 - 1), fill=inner_bottom_right)
    draw.line((x1 - 1, y0 + 1, x1 - 1, y1 - 1), fill=inner_bottom_right)


def raised_box(draw, x0, y0, x1, y1, fill=FACE):
    """A raised box: light at the top and left, dark at the bottom and right."""
    bevelled_box(draw, x0, y0, x1, y1, fill, WHITE, LIGHT, DARK_SHADOW, SHADOW)


def sunken_box(draw, x0, y0, x1, y1, fill):
    """A sunken box: dark at the top and left, light at the bottom and right."""
    bevelled_box(draw, x0, y0, x1, y1, fill, SHADOW, DARK_SHADOW, WHITE, LIGHT)


def etched_frame(draw, x0, y0, x1, y1):
    """A groove: a dark line with a light line just inside and below it."""
    draw.rectangle((x0, y0, x1 - 1, y1 - 1), outline=SHADOW)
    draw.rectangle((x0 + 1, y0 + 1, x1, y1), outline=WHITE)
    draw.line((x0 + 1, y0 + 1, x1 - 2, y0 + 1), fill=WHITE)


def etched_line(draw, x0, x1, y):
    draw.line((x0, y, x1, y), fill=SHADOW)
    draw.line((x0, y + 1, x1, y + 1), fill=WHITE)


def etched_column(draw, x, y0, y1):
    draw.line((x, y0, x, y1), fill=SHADOW)
    draw.line((x + 1, y0, x + 1, y1), fill=WHITE)


# --- the dialog face -------------------------------------------------------

def draw_outline(image):
    """Black outside the window region; inside, a face with a two-pixel bevel
    that follows the rounded outline."""
    spans = round_rect_spans(*REGION_ARGS)
    inside = inside_mask(FACE_WIDTH, FACE_HEIGHT, spans)
    pixels = image.load()
    for y in range(FACE_HEIGHT):
        for x in range(FACE_WIDTH):
            pixels[x, y] = FACE if inside[y][x] else BLACK

    def covered(mask, x, y):
        return 0 <= x < FACE_WIDTH and 0 <= y < FACE_HEIGHT and mask[y][x]

    # Corner centres of the outline, to split the top-right and bottom-left
    # corners between light and dark along their diagonals.
    radius = CORNER_RADIUS
    level = inside
    for light, dark in ((WHITE, DARK_SHADOW), (LIGHT, SHADOW)):
        next_level = [row[:] for row in level]
        for y in range(FACE_HEIGHT):
            for x in range(FACE_WIDTH):
                if not level[y][x]:
                    continue
                lit = not covered(level, x - 1, y) or not covered(level, x, y - 1)
                shaded = not covered(level, x + 1, y) or not covered(level, x, y + 1)
                if not (lit or shaded):
                    continue
                if lit and shaded:
                    cx = min(max(x, radius), FACE_WIDTH - 1 - radius)
                    cy = min(max(y, radius), FACE_HEIGHT - 2 - radius)
                    lit = (x - cx) + (y - cy) < 0
                pixels[x, y] = light if lit else dark
                next_level[y][x] = False
        level = next_level


def draw_title(image, draw):
    sunken_box(draw, 24, TITLE_TOP, FACE_WIDTH - 25, TITLE_BOTTOM, TITLE_BACK)
    # Rings of a tube seen from inside, drifting to either side of the name.
    for side in (-1, 1):
        for ring in range(7):
            radius = 22 - ring * 3
            cx = 250 + side * (150 + ring * 5)
            cy = 56 - round(math.sin(ring * 0.7) * 3)
            shade = ("red", "green", "blue")[ring % 3]
            colour = ramp_colour(shade, RAMP_STEPS - 1 - ring * 5)
            draw.ellipse((cx - radius * 2, cy - radius, cx + radius * 2, cy + radius), outline=colour)
    put_text(image, "Faldune", font("DejaVuSerif-Bold.ttf", 36), TITLE_INK, 250, baseline=66, align="centre",
             box=(100, 399, TITLE_TOP + 3, TITLE_BOTTOM - 3))
    put_text(image, "a twisting tube of colour", font("DejaVuSans.ttf", 11), SUBTITLE_INK, 250, baseline=80,
             align="centre", box=(100, 399, TITLE_TOP + 3, TITLE_BOTTOM - 3))


def draw_footer(image, draw):
    etched_line(draw, 24, FACE_WIDTH - 25, FOOTER_TOP)
    small = font("DejaVuSans.ttf", 11)
    box = (24, FACE_WIDTH - 25, FOOTER_TOP + 2, FOOTER_BOTTOM)
    put_text(image, "Changes take effect the next time the saver starts.", small, FOOTER_INK, 250,
             baseline=250, align="centre", box=box)
    put_text(image, "Drag the face anywhere else to move this window.", small, FOOTER_INK, 250,
             baseline=264, align="centre", box=box)


def draw_track(draw, top, span, shade):
    first, last = span
    bottom = top + TRACK_ROWS - 1
    # A one-pixel groove around the track, outside its four rows.
    draw.line((first - 1, top - 1, last + 1, top - 1), fill=SHADOW)
    draw.line((first - 1, top - 1, first - 1, bottom + 1), fill=SHADOW)
    draw.line((first, bottom + 1, last + 1, bottom + 1), fill=WHITE)
    draw.line((last + 1, top, last + 1, bottom + 1), fill=WHITE)
    for x in range(first, last + 1):
        colour = TRACK_GREY if shade is None else ramp_colour(shade, ramp_step(x, first, last))
        draw.line((x, top, x, bottom), fill=colour)


def draw_panel(image, draw):
    etched_frame(draw, 32, 87, FACE_WIDTH - 33, 225)
    etched_column(draw, 270, 96, 216)
    heading = font("DejaVuSans-Bold.ttf", 11)
    label = font("DejaVuSans-Bold.ttf", 11)
    note = font("DejaVuSans.ttf", 10)

    put_text(image, "Colour mix", heading, BLACK, 42, top=95, box=(42, 125, 95, 106))
    put_text(image, "Colour mix speed", heading, BLACK, 41, top=174, box=(41, 163, 174, 185))
    put_text(image, "Tube resolution", heading, BLACK, 289, top=95, box=(289, 423, 95, 106))

    for _, top, span, channel in TRACKS:
        draw_track(draw, top, span, None if channel is None else SHADES[channel])

    # Capitals two rows taller than the track on either side of it.
    left_labels = (42, LEFT_TRACK[0] - 6, 0, FACE_HEIGHT)
    for text, top, _, channel in TRACKS[:3]:
        put_text(image, text, label, LABEL_INK[SHADES[channel]], 86, baseline=top + 6, align="right",
                 box=left_labels)
    right_labels = (289, RIGHT_TRACK[0] - 6, 0, FACE_HEIGHT)
    for (_, top, _, _), text in zip(TRACKS[3:5], ("X", "Y")):
        put_text(image, text, label, BLACK, 299, baseline=top + 6, align="right", box=right_labels)

    ends = (42, 268, 208, 218)
    put_text(image, "slow", note, BLACK, LEFT_TRACK[0], top=208, box=ends)
    put_text(image, "fast", note, BLACK, LEFT_TRACK[1], top=208, align="right", box=ends)
    ends = (272, 461, 163, 183)
    put_text(image, "low", note, BLACK, RIGHT_TRACK[0], baseline=171, box=ends)
    put_text(image, "(faster)", note, BLACK, RIGHT_TRACK[0], baseline=181, box=ends)
    put_text(image, "high", note, BLACK, RIGHT_TRACK[1], baseline=171, align="right", box=ends)
    put_text(image, "(slower)", note, BLACK, RIGHT_TRACK[1], baseline=181, align="right", box=ends)

    button = font("DejaVuSans-Bold.ttf", 11)
    for text, left, right in BUTTONS:
        raised_box(draw, left, BUTTON_TOP, right, BUTTON_BOTTOM)
        put_text(image, text, button, BLACK, (left + right + 1) // 2, baseline=208, align="centre",
                 box=(left + 3, right - 3, BUTTON_TOP + 3, BUTTON_BOTTOM - 3))


def make_face():
    image = Image.new("RGB", (FACE_WIDTH, FACE_HEIGHT), BLACK)
    draw_outline(image)
    draw = ImageDraw.Draw(image)
    draw_title(image, draw)
    draw_panel(image, draw)
    draw_footer(image, draw)
    return image


def make_knob():
    image = Image.new("RGB", (KNOB_WIDTH, KNOB_HEIGHT), FACE)
    raised_box(ImageDraw.Draw(image), 0, 0, KNOB_WIDTH - 1, KNOB_HEIGHT - 1)
    return image


def palette_of(*images):
    """One 256-entry palette holding every colour of the images, black first."""
    colours = {BLACK}
    for image in images:
        colours.update(colour for _, colour in image.getcolors(1 << 16))
    ordered = sorted(colours, key=lambda c: (c != BLACK, c))
    assert len(ordered) <= 256, f"{len(ordered)} colours do not fit a 256-colour palette"
    return ordered + [BLACK] * (256 - len(ordered))


def as_bmp_8(image, palette):
    index = {colour: i for i, colour in reversed(list(enumerate(palette)))}
    pixels = image.load()
    return bmp_8(image.width, image.height, lambda x, y: index[pixels[x, y]], palette)


# --- the banner ------------------------------------------------------------

def make_banner():
    """FALDUNE in spaced capitals, shading from teal to violet, between two
    fading rules, all inside black ends."""
    image = Image.new("RGB", (BANNER_WIDTH, BANNER_HEIGHT), BLACK)
    letters = font("DejaVuSans-Bold.ttf", 9)
    word = "F A L D U N E"
    mask, _ = ink_of(word, letters)
    left = (BANNER_WIDTH - mask.width) // 2
    top = (BANNER_HEIGHT - mask.height) // 2
    pixels = image.load()
    cover = mask.load()

    def shade(x):
        t = (x - left) / max(mask.width - 1, 1)
        return (round(40 + 170 * t), round(200 - 110 * t), round(210 + 30 * t))

    for y in range(mask.height):
        for x in range(mask.width):
            a = cover[x, y] / 255
            pixels[left + x, top + y] = tuple(round(c * a) for c in shade(left + x))
    rule_row = BANNER_HEIGHT // 2
    gap = 6
    rule_start, rule_end = BANNER_BLACK_ENDS, left - gap
    for x in range(rule_start, rule_end + 1):
        t = (x - rule_start) / (rule_end - rule_start)
        pixels[x, rule_row] = tuple(round(c * t) for c in shade(left))
        mirror = BANNER_WIDTH - 1 - x
        pixels[mirror, rule_row] = tuple(round(c * t) for c in shade(left + mask.width - 1))
    for x in list(range(BANNER_BLACK_ENDS)) + list(range(BANNER_WIDTH - BANNER_BLACK_ENDS, BANNER_WIDTH)):
        for y in range(BANNER_HEIGHT):
            assert pixels[x, y] == BLACK
    return image


# --- the icon --------------------------------------------------------------

def make_icon(size):
    """Rings of a tube seen from inside, shrinking towards a point off centre,
    on a dark disc; drawn four times larger and reduced for smooth edges."""
    scale = 4
    big = size * scale
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, big - 1, big - 1), fill=(12, 14, 30, 255))
    colours = [(255, 60, 40), (255, 200, 40), (60, 220, 80), (40, 200, 255), (90, 90, 255), (200, 60, 255)]
    for ring, colour in enumerate(colours):
        t = ring / len(colours)
        radius = big * 0.46 * (1 - t) ** 1.3
        cx = big / 2 + big * 0.12 * t
        cy = big / 2 - big * 0.10 * t
        width = max(1, round(big * 0.06 * (1 - t)))
        draw.ellipse((cx - radius, cy - radius, cx + radius, cy + radius), outline=colour + (255,), width=width)
    small = image.resize((size, size), Image.BOX)
    pixels = small.load()
    return lambda x, y: pixels[x, y] if pixels[x, y][3] >= 16 else (0, 0, 0, 0)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "windows", "resources")
    os.makedirs(out, exist_ok=True)

    face = make_face()
    panel = face.crop((PANEL_LEFT, PANEL_TOP, PANEL_LEFT + PANEL_WIDTH, PANEL_TOP + PANEL_HEIGHT))
    knob = make_knob()
    palette = palette_of(face, knob)
    banner = make_banner()
    banner_pixels = banner.load()

    files = {
        "banner.bmp": bmp_24(BANNER_WIDTH, BANNER_HEIGHT, lambda x, y: banner_pixels[x, y]),
        "dialog_face.bmp": as_bmp_8(face, palette),
        "slider_panel.bmp": as_bmp_8(panel, palette),
        "slider_knob.bmp": as_bmp_8(knob, palette),
        "faldune.ico": ico([(32, make_icon(32)), (16, make_icon(16))]),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
