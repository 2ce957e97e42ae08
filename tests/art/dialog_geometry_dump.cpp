// Prints the configuration dialog's geometry as the C++ code has it, as JSON,
// for tests/art/check_geometry.py to compare with tools/dialog_geometry.py.
#include <cstdio>

#include "config_dialog/dialog_layout.h"
#include "settings/settings.h"

namespace {
// The four numbers are the edges left, top, right and bottom, not a width and height. `after` is
// the comma, or nothing for the last member, since JSON allows no trailing comma.
void printRect(const char* name, const PixelRect& rect, const char* after) {
    std::printf("  \"%s\": [%d, %d, %d, %d]%s\n", name, rect.left, rect.top, rect.right, rect.bottom, after);
}
}  // namespace

int main() {
    std::printf("{\n");
    std::printf("  \"face\": [%d, %d],\n  \"cornerEllipse\": %d,\n", kFaceWidth, kFaceHeight, kCornerEllipse);
    std::printf("  \"panel\": [%d, %d],\n  \"knobMiddleColumn\": %d,\n  \"sliderMax\": %d,\n", kPanelLeft, kPanelTop,
                kKnobMiddleColumn, kSliderMax);
    std::printf("  \"settings\": [\n");
    // One index serves both tables, so dialogArea must begin with the settings' areas in
    // settingTable's order.
    for (int i = 0; i < SettingCount; ++i) {
        const SettingFacts& facts = settingTable[i];
        const PixelRect& hit = dialogArea[i];
        // knobTop is the sum of the setting's offset and the panel's top, while knobOriginX goes
        // out as stored.
        std::printf("    {\"name\": \"%s\", \"knobOriginX\": %d, \"knobTop\": %d, \"hit\": [%d, %d, %d, %d]}%s\n",
                    facts.registryName, facts.knobOriginX, facts.knobOffsetY + kPanelTop, hit.left, hit.top,
                    hit.right, hit.bottom, i + 1 < SettingCount ? "," : "");
    }
    std::printf("  ],\n");
    printRect("ok", dialogArea[OkArea], ",");
    printRect("cancel", dialogArea[CancelArea], "");
    std::printf("}\n");
    return 0;
}
