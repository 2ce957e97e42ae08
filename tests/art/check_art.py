#!/usr/bin/python3
"""Checks the committed art against the geometry the program relies on.

    check_art.py RESOURCES                 the bitmaps and the icon
    check_art.py RESOURCES --generator G   G run twice gives the same bytes,
                                           equal to the committed files

The dialog's slider code draws knobs over the face's tracks, copies the panel
over the face and cuts the face with a rounded window region; the banner code
relies on black ends. Any art that breaks one of those fails here, with every
broken rule listed.
"""
import filecmp
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from dialog_geometry import (BUTTON_BOTTOM, BUTTON_TOP, BUTTONS, FACE_HEIGHT, FACE_WIDTH, KNOB_HEIGHT,  # noqa: E402
                             KNOB_WIDTH, PANEL_HEIGHT, PANEL_LEFT, PANEL_TOP, PANEL_WIDTH, REGION_ARGS, TRACK_ROWS,
                             TRACKS)
from round_rect_region import inside_mask, round_rect_spans  # noqa: E402

ART_FILES = ["banner.bmp", "dialog_face.bmp", "slider_panel.bmp", "slider_knob.bmp", "faldune.ico"]

BLACK = (0, 0, 0)

failures = []


def fail(message):
    failures.append(message)


def brightness(colour):
    return sum(colour)


# --- reading the files -----------------------------------------------------

class Bitmap:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.name = os.path.basename(path)
        magic, _, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
        (header_size, self.width, height, planes, self.bits, self.compression, _, _, _,
         colours_used, _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
        self.valid = magic == b"BM" and header_size == 40 and planes == 1
        self.bottom_up = height > 0
        self.height = abs(height)
        self.palette_size = 0
        palette = []
        if self.bits <= 8:
            self.palette_size = colours_used or (1 << self.bits)
            for i in range(self.palette_size):
                b, g, r, _ = data[14 + 40 + 4 * i:14 + 44 + 4 * i]
                palette.append((r, g, b))
        stride = ((self.width * self.bits + 31) // 32) * 4
        self.rows = []
        for y in range(self.height):
            stored = self.height - 1 - y if self.bottom_up else y
            start = offset + stored * stride
            row = []
            for x in range(self.width):
                if self.bits == 24:
                    b, g, r = data[start + 3 * x:start + 3 * x + 3]
                    row.append((r, g, b))
                elif self.bits == 8:
                    row.append(palette[data[start + x]])
                else:
                    row.append(None)
            self.rows.append(row)
        # A second, independent decoder must see the same picture.
        with Image.open(path) as image:
            rgb = image.convert("RGB")
            self.decoders_agree = (rgb.size == (self.width, self.height) and
                                   all(rgb.getpixel((x, y)) == self.rows[y][x]
                                       for y in range(self.height) for x in range(self.width)))

    def at(self, x, y):
        return self.rows[y][x]


def check_format(bitmap, width, height, bits):
    """True if the bitmap has the size and depth that its pixel checks need."""
    before = len(failures)
    if not bitmap.valid or bitmap.compression != 0:
        fail(f"{bitmap.name}: not a plain uncompressed Windows bitmap")
    if (bitmap.width, bitmap.height, bitmap.bits) != (width, height, bits):
        fail(f"{bitmap.name}: {bitmap.width}x{bitmap.height} at {bitmap.bits} bits, "
             f"expected {width}x{height} at {bits}")
    elif bits == 8 and bitmap.palette_size != 256:
        fail(f"{bitmap.name}: palette of {bitmap.palette_size} colours, expected 256")
    elif not bitmap.decoders_agree:
        fail(f"{bitmap.name}: another decoder reads different pixels")
    return len(failures) == before


# --- the rules -------------------------------------------------------------

def check_banner(banner):
    if not check_format(banner, 230, 10, 24):
        return
    for x in list(range(22)) + list(range(230 - 22, 230)):
        for y in range(10):
            if banner.at(x, y) != BLACK:
                fail(f"banner: pixel ({x}, {y}) is {banner.at(x, y)}, but 22 columns at each end must be black")
                return
    if all(banner.at(x, y) == BLACK for x in range(22, 208) for y in range(10)):
        fail("banner: nothing is drawn between the black ends")


def check_outline(face):
    spans = round_rect_spans(*REGION_ARGS)
    if spans[0] != (18, 481) or (min(y for y, s in spans.items() if s[0] == 0), spans[18]) != (18, (0, 499)):
        fail(f"region shape: row 0 spans {spans[0]}, expected x 18..481 from column 0 at row 18")
    inside = inside_mask(FACE_WIDTH, FACE_HEIGHT, spans)
    centre = face.at(12, 150)

    def covered(x, y):
        return 0 <= x < FACE_WIDTH and 0 <= y < FACE_HEIGHT and inside[y][x]

    outside_lit = 0
    for y in range(FACE_HEIGHT):
        for x in range(FACE_WIDTH):
            colour = face.at(x, y)
            if not inside[y][x]:
                if colour != BLACK:
                    outside_lit += 1
                continue
            open_before = not covered(x - 1, y) or not covered(x, y - 1)
            open_after = not covered(x + 1, y) or not covered(x, y + 1)
            if not (open_before or open_after):
                continue
            if colour == BLACK:
                fail(f"face: ({x}, {y}) on the edge of the window region is black; the outline must follow the region")
                return
            if open_before and not open_after and brightness(colour) <= brightness(centre):
                fail(f"face: top or left edge at ({x}, {y}) is {colour}, not lighter than the face {centre}")
                return
            if open_after and not open_before and brightness(colour) >= brightness(centre):
                fail(f"face: bottom or right edge at ({x}, {y}) is {colour}, not darker than the face {centre}")
                return
    if outside_lit:
        fail(f"face: {outside_lit} pixels outside the window region are not black")


def check_tracks(face):
    for name, top, (first, last), channel in TRACKS:
        bottom = top + TRACK_ROWS - 1
        rows = range(top, bottom + 1)
        columns = [[face.at(x, y) for y in rows] for x in range(first, last + 1)]
        if any(len(set(column)) != 1 for column in columns):
            fail(f"{name} track: a column changes colour within rows {top}..{bottom}")
            continue
        shades = [column[0] for column in columns]
        for x, shade in zip(range(first, last + 1), shades):
            if face.at(x, top - 1) == shade or face.at(x, bottom + 1) == shade:
                fail(f"{name} track: column {x} continues above or below rows {top}..{bottom}")
                break
        for y in rows:
            if face.at(first - 1, y) == shades[0] or face.at(last + 1, y) == shades[-1]:
                fail(f"{name} track: row {y} continues past x {first}..{last}")
                break
        if channel is None:
            if len(set(shades)) != 1 or len(set(shades[0])) != 1:
                fail(f"{name} track: not one plain grey ({sorted(set(shades))[:3]})")
            continue
        if len(set(shades[0])) != 1:
            fail(f"{name} track: left end {shades[0]} is not grey")
        full = tuple(255 if c == channel else 0 for c in range(3))
        if shades[-1] != full:
            fail(f"{name} track: right end {shades[-1]} is not full {name.lower()} {full}")
        others = [c for c in range(3) if c != channel]
        for left, right in zip(shades, shades[1:]):
            if (right[channel] < left[channel] or right[others[0]] > left[others[0]]
                    or left[others[0]] != left[others[1]]):
                fail(f"{name} track: {left} then {right} does not shade steadily from grey to {name.lower()}")
                break


def check_labels(face):
    """The red, green and blue labels, left of their tracks, in their own colours."""
    for name, top, _, channel in TRACKS[:3]:
        area = [face.at(x, y) for x in range(42, 92) for y in range(top - 4, top + 8)]
        inks = {c for c in range(3) for colour in area if colour[c] - max(colour[(c + 1) % 3], colour[(c + 2) % 3]) > 100}
        if inks != {channel}:
            fail(f"{name} label: the area left of the track holds inks of channels {sorted(inks)}, expected only {channel}")


def check_buttons(face):
    top, bottom = BUTTON_TOP, BUTTON_BOTTOM
    for name, left, right in BUTTONS:
        middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
        inner = face.at(left + 3, top + 3)
        edges = {
            "top": [face.at(x, top) for x in range(left, right)],
            "left": [face.at(left, y) for y in range(top, bottom)],
            "bottom": [face.at(x, bottom) for x in range(left + 1, right + 1)],
            "right": [face.at(right, y) for y in range(top + 1, bottom + 1)],
        }
        for edge, colours in edges.items():
            lighter = edge in ("top", "left")
            if any((brightness(c) <= brightness(inner)) if lighter else (brightness(c) >= brightness(inner))
                   for c in colours):
                fail(f"{name} button: its {edge} edge is not {'lighter' if lighter else 'darker'} than its face")
        around = [face.at(left - 1, middle_y), face.at(right + 1, middle_y),
                  face.at(middle_x, top - 1), face.at(middle_x, bottom + 1)]
        if any(brightness(c) < brightness(inner) - 8 or brightness(c) > brightness(inner) + 8 for c in around):
            fail(f"{name} button: its edge does not end at x {left}..{right}, y {top}..{bottom}")


def check_panel(face, panel):
    if not check_format(panel, PANEL_WIDTH, PANEL_HEIGHT, 8):
        return
    left, top, width, height = PANEL_LEFT, PANEL_TOP, PANEL_WIDTH, PANEL_HEIGHT
    for y in range(height):
        for x in range(width):
            if panel.at(x, y) != face.at(left + x, top + y):
                fail(f"panel: ({x}, {y}) is {panel.at(x, y)}, but the face has {face.at(left + x, top + y)} "
                     f"at ({left + x}, {top + y})")
                return


def check_knob(knob):
    if not check_format(knob, KNOB_WIDTH, KNOB_HEIGHT, 8):
        return
    pixels = [knob.at(x, y) for y in range(KNOB_HEIGHT) for x in range(KNOB_WIDTH)]
    if any(len(set(c)) != 1 for c in pixels):
        fail("knob: not all grey")
    inner = knob.at(2, 4)
    lit = [knob.at(x, 0) for x in range(4)] + [knob.at(0, y) for y in range(9)]
    shaded = [knob.at(x, 9) for x in range(1, 5)] + [knob.at(4, y) for y in range(1, 10)]
    if any(brightness(c) <= brightness(inner) for c in lit):
        fail("knob: its top and left edges are not lighter than its middle")
    if any(brightness(c) >= brightness(inner) for c in shaded):
        fail("knob: its bottom and right edges are not darker than its middle")


def check_icon(path):
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    sizes = set()
    for i in range(count if (reserved, kind) == (0, 1) else 0):
        width, height, _, _, _, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        header_size, w, h2, _, image_bits = struct.unpack_from("<IiiHH", data, offset)
        if header_size == 40 and (w, h2, image_bits) == (width, 2 * height, 32) and offset + length <= len(data):
            sizes.add(width)
    if not {16, 32} <= sizes:
        fail(f"icon: holds 32-bit images of sizes {sorted(sizes)}, expected 16 and 32")


def check_generator(generator, resources):
    """Two runs give the same bytes, and those are the committed files."""
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        for out in (first, second):
            subprocess.run([sys.executable, generator, out], check=True)
        for name in ART_FILES:
            if not filecmp.cmp(os.path.join(first, name), os.path.join(second, name), shallow=False):
                fail(f"generator: two runs give different {name}")
            elif not filecmp.cmp(os.path.join(first, name), os.path.join(resources, name), shallow=False):
                fail(f"generator: {name} differs from the committed file; run the generator and commit")


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    resources = args[0]
    if len(args) == 3 and args[1] == "--generator":
        check_generator(args[2], resources)
    else:
        banner = Bitmap(os.path.join(resources, "banner.bmp"))
        face = Bitmap(os.path.join(resources, "dialog_face.bmp"))
        check_banner(banner)
        if check_format(face, FACE_WIDTH, FACE_HEIGHT, 8):
            check_outline(face)
            check_tracks(face)
            check_labels(face)
            check_buttons(face)
            check_panel(face, Bitmap(os.path.join(resources, "slider_panel.bmp")))
        check_knob(Bitmap(os.path.join(resources, "slider_knob.bmp")))
        check_icon(os.path.join(resources, "faldune.ico"))
    for message in failures:
        print("FAIL", message)
    if failures:
        sys.exit(1)
    print("art ok")


if __name__ == "__main__":
    main()
