#include "config_dialog/dialog_layout.h"

bool rectContains(const PixelRect& rect, int x, int y) {
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

// Each slider's rectangle is 151 columns wide, one per value 0..150.
const PixelRect dialogArea[DialogAreaCount] = {
    {94, 115, 244, 128},   // Red
    {94, 134, 244, 146},   // Green
    {94, 152, 244, 164},   // Blue
    {307, 121, 457, 133},  // XRes
    {307, 142, 457, 150},  // YRes
    {94, 192, 244, 200},   // Colour
    {307, 192, 377, 217},  // OK
    {387, 192, 457, 217},  // Cancel
};

int knobLeft(int entry) { return Settings[entry].value + knobOriginX[entry]; }

int knobTop(int entry) { return Settings[entry].knobOffsetY + kPanelTop; }
