#!/usr/bin/python3
"""Checks tools/dialog_geometry.py, which the art is drawn to and the art and
end-to-end checks read, against the dialog's own C++ geometry: the settings'
table and the dialog's layout, as the program given prints them.

    check_geometry.py DUMP_PROGRAM
"""
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import dialog_geometry as py  # noqa: E402

failures = []


def expect(what, wanted, got):
    """wanted: what the C++ code has; got: what the Python module says."""
    if wanted != got:
        failures.append(f"{what}: the dialog has {wanted}, dialog_geometry.py {got}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cpp = json.loads(subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout)
    settings = cpp["settings"]

    expect("face size", tuple(cpp["face"]), (py.FACE_WIDTH, py.FACE_HEIGHT))
    expect("corner ellipse", cpp["cornerEllipse"], py.CORNER_ELLIPSE)
    expect("panel corner", tuple(cpp["panel"]), (py.PANEL_LEFT, py.PANEL_TOP))
    expect("setting names, in order", [s["name"] for s in settings], list(py.SETTING_NAMES))
    expect("track names, in order", [s["name"] for s in settings], [name for name, _, _, _ in py.TRACKS])
    expect("knob origins", [s["knobOriginX"] for s in settings], list(py.KNOB_ORIGIN_X))
    expect("knob tops", [s["knobTop"] for s in settings], list(py.KNOB_TOP))
    expect("knob's middle column", cpp["knobMiddleColumn"], py.KNOB_WIDTH // 2)

    for setting, (name, top, (first, last), _) in zip(settings, py.TRACKS):
        left, hit_top, right, hit_bottom = setting["hit"]
        # A click on the track's first column sets 0; each column on sets one more,
        # up to 150 one column past the track's last.
        expect(f"{name}: first column of track and hit area", left, first)
        expect(f"{name}: last column of the hit area, one past the track", right, last + 1)
        expect(f"{name}: hit area's width in values", right - left, cpp["sliderMax"])
        # The knob covers its track with three rows to spare above and below.
        expect(f"{name}: knob top three rows above the track", setting["knobTop"] + 3, top)
        if not (hit_top <= top and top + py.TRACK_ROWS - 1 <= hit_bottom):
            failures.append(f"{name}: track rows {top}..{top + py.TRACK_ROWS - 1} outside the hit rows "
                            f"{hit_top}..{hit_bottom}")

    # A button's area leaves out the light top row and left column of its bevel.
    for key, (caption, art_left, art_right) in zip(("ok", "cancel"), py.BUTTONS):
        expect(f"{caption} area", cpp[key], [art_left + 1, py.BUTTON_TOP + 1, art_right, py.BUTTON_BOTTOM])

    for message in failures:
        print("FAIL", message)
    if failures:
        sys.exit(1)
    print("dialog geometry agrees")


if __name__ == "__main__":
    main()
