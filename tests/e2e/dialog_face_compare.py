#!/usr/bin/python3
"""Compares a screenshot of the configuration dialog with its face.

Usage: dialog_face_compare.py SCREENSHOT LEFT TOP R G B X Y C

The expected picture is bitmap 102 with the knob bitmap 104 pasted at each
slider's knob place for the given values. Only pixels inside the dialog's
rounded outline count: the corners within 23 pixels of the edges, and the
bottom row, lie outside the window region and show the screen behind.
Exits 0 when every counted pixel matches; otherwise prints what differs.
"""
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "windows", "resources")
sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from dialog_geometry import CORNER_RADIUS, FACE_HEIGHT, FACE_WIDTH, KNOB_ORIGIN_X, KNOB_TOP  # noqa: E402


def expected_face(values):
    face = Image.open(os.path.join(RESOURCES, "dialog_face.bmp")).convert("RGB")
    knob = Image.open(os.path.join(RESOURCES, "slider_knob.bmp")).convert("RGB")
    for value, origin, top in zip(values, KNOB_ORIGIN_X, KNOB_TOP):
        face.paste(knob, (value + origin, top))
    return face


def counted(x, y):
    if y >= FACE_HEIGHT - 1:
        return False
    return (CORNER_RADIUS <= x <= FACE_WIDTH - 1 - CORNER_RADIUS or
            CORNER_RADIUS <= y <= FACE_HEIGHT - 1 - CORNER_RADIUS)


def main():
    shot_path, left, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    values = [int(v) for v in sys.argv[4:10]]
    shot = Image.open(shot_path).convert("RGB").crop((left, top, left + FACE_WIDTH, top + FACE_HEIGHT))
    face = expected_face(values)
    got, want = shot.load(), face.load()
    wrong = [(x, y) for y in range(FACE_HEIGHT) for x in range(FACE_WIDTH) if counted(x, y) and got[x, y] != want[x, y]]
    if not wrong:
        return 0
    x, y = wrong[0]
    print("%d pixels differ from the face with knobs at %s; first at (%d, %d): got %s, expected %s"
          % (len(wrong), ",".join(map(str, values)), x, y, got[x, y], want[x, y]))
    return 1


if __name__ == "__main__":
    sys.exit(main())
