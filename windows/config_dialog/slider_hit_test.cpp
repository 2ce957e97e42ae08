/*
 * Maps a click to a dialog action, writing the hit slider's new value into Settings on the way.
 */
#include "config_dialog/slider_hit_test.h"

#include "config_dialog/dialog_layout.h"
#include "settings/settings.h"
#include "settings_registry/settings_entries.h"

bool hitTestSliders(int x, int y) {
    for (int i = 0; i < SettingCount; ++i) {
        if (rectContains(dialogArea[i], x, y)) {
            // The inclusive bounds keep this within 0..kSliderMax: a click 40 columns right of the
            // left edge stores 40.
            Settings[i].value = x - dialogArea[i].left;
            Settings[i].knobOffsetY = settingTable[i].knobOffsetY;
            return true;
        }
    }
    return false;
}

DialogClick classifyDialogClick(int x, int y) {
    if (rectContains(dialogArea[OkArea], x, y)) return DialogClick::Save;
    if (rectContains(dialogArea[CancelArea], x, y)) return DialogClick::Close;
    // Tested last because a hit writes Settings.
    if (hitTestSliders(x, y)) return DialogClick::SliderSet;
    return DialogClick::Drag;
}
