#pragma once
// Where things are on the configuration dialog's face, in client pixels (which
// are also the pixels of the face bitmap): the face, the slider hit rectangles
// and the OK and Cancel areas, in one table. tools/dialog_geometry.py, which the
// art is drawn to, is checked against these (tests/art).
#include "settings/settings.h"

struct PixelRect {
    int left, top, right, bottom;  // all bounds inclusive
};

bool rectContains(const PixelRect& rect, int x, int y);

// The face: bitmap 102's size, which the dialog always takes, and the corner
// ellipse of its rounded outline.
constexpr int kFaceWidth = 500;
constexpr int kFaceHeight = 294;
constexpr int kCornerEllipse = 46;  // width and height

// Top-left corner of the slider panel (bitmap 103) on the face.
constexpr int kPanelLeft = 38;
constexpr int kPanelTop = 90;

// The knob's middle column, the third of its five: the column a click sets, so
// a slider's value is the clicked x less (knobOriginX + this).
constexpr int kKnobMiddleColumn = 2;

// Entries 0..5 are the sliders' hit rectangles in the order of the Settings
// table, each one column per value 0..150 from its knob's middle column at 0;
// a click at x sets the slider to x - left. Then the two hot spots.
enum DialogArea { OkArea = SettingCount, CancelArea, DialogAreaCount };
extern const PixelRect dialogArea[DialogAreaCount];

// Top-left corner of an entry's knob for its current value and offset.
int knobLeft(int entry);
int knobTop(int entry);
