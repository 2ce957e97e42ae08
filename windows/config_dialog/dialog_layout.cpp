#include "config_dialog/dialog_layout.h"

#include "settings_registry/settings_entries.h"

bool rectContains(const PixelRect& rect, int x, int y) {
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

namespace {
// A slider's rectangle: its columns from the knob's place in the settings'
// table, its rows (both inclusive) from the art around its track.
constexpr PixelRect sliderArea(SettingId id, int top, int bottom) {
    const int left = settingTable[id].knobOriginX + kKnobMiddleColumn;
    return {left, top, left + kSliderMax, bottom};
}
}  // namespace

const PixelRect dialogArea[DialogAreaCount] = {
    sliderArea(Red, 115, 128),   sliderArea(Green, 134, 146), sliderArea(Blue, 152, 164),
    sliderArea(XRes, 121, 133),  sliderArea(YRes, 142, 150),  sliderArea(Colour, 192, 200),
    {307, 192, 377, 217},  // OK
    {387, 192, 457, 217},  // Cancel
};

int knobLeft(int entry) { return Settings[entry].value + settingTable[entry].knobOriginX; }

int knobTop(int entry) { return Settings[entry].knobOffsetY + kPanelTop; }
