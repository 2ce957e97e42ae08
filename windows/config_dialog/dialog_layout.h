#pragma once
// Where things are on the configuration dialog's face, in client pixels (which
// are also the pixels of the face bitmap): the slider hit rectangles and the
// OK and Cancel areas, in one table.
#include "settings/settings.h"

struct PixelRect {
    int left, top, right, bottom;  // all bounds inclusive
};

bool rectContains(const PixelRect& rect, int x, int y);

// Entries 0..5 are the sliders' hit rectangles in the order of the Settings
// table; a click at x sets the slider to x - left. Then the two hot spots.
enum DialogArea { OkArea = SettingCount, CancelArea, DialogAreaCount };
extern const PixelRect dialogArea[DialogAreaCount];

// Top-left corner of the slider panel (bitmap 103) on the face.
constexpr int kPanelLeft = 38;
constexpr int kPanelTop = 90;

// Top-left corner of an entry's knob for its current value and offset.
int knobLeft(int entry);
int knobTop(int entry);
