"""Where things stand on the configuration dialog's face, in pixels of its
client area, which the face fills from (0, 0). The slider code, the window
region and the hot spots rely on these numbers; the art generator draws to
them, the art check and the end-to-end dialog checks read the pictures by them.
The dialog's own numbers live in C++ (the settings' table in core/settings and
windows/config_dialog/dialog_layout): tests/art/check_geometry.py fails when
these differ from them.
"""

FACE_WIDTH, FACE_HEIGHT = 500, 294
CORNER_ELLIPSE = 46  # width and height of the window region's corner ellipse
# CreateRoundRectRgn's arguments, as the dialog makes its region: one column wider than the face.
REGION_ARGS = (0, 0, FACE_WIDTH + 1, FACE_HEIGHT, CORNER_ELLIPSE, CORNER_ELLIPSE)
CORNER_RADIUS = CORNER_ELLIPSE // 2

# The slider panel (bitmap 103): a copy of the face's pixels here, drawn over it.
PANEL_LEFT, PANEL_TOP, PANEL_WIDTH, PANEL_HEIGHT = 38, 90, 424, 133
KNOB_WIDTH, KNOB_HEIGHT = 5, 10

SETTING_NAMES = ("Red", "Green", "Blue", "XRes", "YRes", "Colour")
LEFT_TRACK = (94, 243)   # first and last column of a track
RIGHT_TRACK = (307, 456)
TRACK_ROWS = 4
# (setting, first of the track's rows, its columns, the colour channel it
# shades towards or None for plain grey), in the settings' order.
TRACKS = [
    ("Red", 119, LEFT_TRACK, 0),
    ("Green", 138, LEFT_TRACK, 1),
    ("Blue", 156, LEFT_TRACK, 2),
    ("XRes", 125, RIGHT_TRACK, None),
    ("YRes", 146, RIGHT_TRACK, None),
    ("Colour", 196, LEFT_TRACK, None),
]
# A knob's left column is its setting's value plus its origin; its top row is fixed.
KNOB_ORIGIN_X = (92, 92, 92, 305, 305, 92)
KNOB_TOP = (116, 135, 153, 122, 143, 193)

# The OK and Cancel areas: (caption, first column, last column), and their rows.
BUTTONS = [("OK", 306, 377), ("Cancel", 386, 457)]
BUTTON_TOP, BUTTON_BOTTOM = 191, 217
