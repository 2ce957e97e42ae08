// What a click on the configuration dialog's face does, and where the knobs sit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "config_dialog/dialog_layout.h"
#include "config_dialog/slider_hit_test.h"
#include "settings/settings.h"
#include "settings_registry/settings_entries.h"

namespace {

constexpr std::int32_t kUntouchedValue = 77;
constexpr std::int32_t kUntouchedOffset = -1;

void poisonSettings() {
    for (auto& entry : Settings) entry = {kUntouchedValue, kUntouchedOffset};
}

const char* clickName(DialogClick click) {
    switch (click) {
        case DialogClick::Save: return "Save";
        case DialogClick::Close: return "Close";
        case DialogClick::SliderSet: return "SliderSet";
        case DialogClick::Drag: return "Drag";
    }
    return "?";
}

struct ClickCase {
    int x, y;
    DialogClick action;
    int entry;  // slider set, or -1
    std::int32_t value;
};

const ClickCase kClicks[] = {
    // Red: the ends of the track set 0 and 150; one column or row outside drags.
    {94, 120, DialogClick::SliderSet, Red, 0},
    {244, 120, DialogClick::SliderSet, Red, 150},
    {150, 120, DialogClick::SliderSet, Red, 56},
    {93, 120, DialogClick::Drag, -1, 0},
    {245, 120, DialogClick::Drag, -1, 0},
    {150, 115, DialogClick::SliderSet, Red, 56},
    {150, 128, DialogClick::SliderSet, Red, 56},
    {150, 114, DialogClick::Drag, -1, 0},
    {150, 129, DialogClick::Drag, -1, 0},
    // Green and Blue, with the rows between them.
    {94, 134, DialogClick::SliderSet, Green, 0},
    {244, 146, DialogClick::SliderSet, Green, 150},
    {100, 133, DialogClick::Drag, -1, 0},
    {100, 147, DialogClick::Drag, -1, 0},
    {94, 152, DialogClick::SliderSet, Blue, 0},
    {244, 164, DialogClick::SliderSet, Blue, 150},
    {100, 151, DialogClick::Drag, -1, 0},
    {100, 165, DialogClick::Drag, -1, 0},
    // XRes: values count from x 307.
    {307, 125, DialogClick::SliderSet, XRes, 0},
    {457, 125, DialogClick::SliderSet, XRes, 150},
    {382, 121, DialogClick::SliderSet, XRes, 75},
    {382, 133, DialogClick::SliderSet, XRes, 75},
    {306, 125, DialogClick::Drag, -1, 0},
    {458, 125, DialogClick::Drag, -1, 0},
    {382, 120, DialogClick::Drag, -1, 0},
    {382, 134, DialogClick::Drag, -1, 0},
    // YRes: nine rows, 142..150; the knob's two lowest rows hit nothing.
    {307, 142, DialogClick::SliderSet, YRes, 0},
    {457, 150, DialogClick::SliderSet, YRes, 150},
    {400, 141, DialogClick::Drag, -1, 0},
    {400, 151, DialogClick::Drag, -1, 0},
    {400, 152, DialogClick::Drag, -1, 0},
    // Colour: nine rows, 192..200; the knob's two lowest rows hit nothing.
    {94, 192, DialogClick::SliderSet, Colour, 0},
    {244, 200, DialogClick::SliderSet, Colour, 150},
    {200, 191, DialogClick::Drag, -1, 0},
    {200, 201, DialogClick::Drag, -1, 0},
    {200, 202, DialogClick::Drag, -1, 0},
    {93, 196, DialogClick::Drag, -1, 0},
    {245, 196, DialogClick::Drag, -1, 0},
    // OK and Cancel, their edges, the gap between them and x 306.
    {307, 192, DialogClick::Save, -1, 0},
    {377, 217, DialogClick::Save, -1, 0},
    {340, 205, DialogClick::Save, -1, 0},
    {387, 192, DialogClick::Close, -1, 0},
    {457, 217, DialogClick::Close, -1, 0},
    {420, 205, DialogClick::Close, -1, 0},
    {306, 205, DialogClick::Drag, -1, 0},
    {378, 205, DialogClick::Drag, -1, 0},
    {382, 192, DialogClick::Drag, -1, 0},
    {386, 217, DialogClick::Drag, -1, 0},
    {458, 205, DialogClick::Drag, -1, 0},
    {340, 191, DialogClick::Drag, -1, 0},
    {340, 218, DialogClick::Drag, -1, 0},
    {420, 191, DialogClick::Drag, -1, 0},
    {420, 218, DialogClick::Drag, -1, 0},
    // Elsewhere: the title, the corners, the largest coordinates a click can carry.
    {250, 50, DialogClick::Drag, -1, 0},
    {0, 0, DialogClick::Drag, -1, 0},
    {499, 293, DialogClick::Drag, -1, 0},
    {65535, 65535, DialogClick::Drag, -1, 0},
};

}  // namespace

TEST(DialogClick, TableOfClicks) {
    for (const ClickCase& c : kClicks) {
        std::ostringstream where;
        where << "click at (" << c.x << ", " << c.y << ")";
        SCOPED_TRACE(where.str());
        poisonSettings();
        EXPECT_EQ(clickName(classifyDialogClick(c.x, c.y)), std::string(clickName(c.action)));
        for (int i = 0; i < SettingCount; ++i) {
            SCOPED_TRACE(settingTable[i].registryName);
            // Where the knob then stands is DialogKnobs' to check.
            EXPECT_EQ(Settings[i].value, i == c.entry ? c.value : kUntouchedValue);
        }
    }
}

TEST(DialogClick, HitTestAloneReportsWhetherASliderWasSet) {
    poisonSettings();
    EXPECT_TRUE(hitTestSliders(200, 196));
    EXPECT_EQ(Settings[Colour].value, 106);
    poisonSettings();
    EXPECT_FALSE(hitTestSliders(340, 205));  // OK is no slider
    for (const auto& entry : Settings) EXPECT_EQ(entry.value, kUntouchedValue);
}

// Wherever the dialog is clicked, at most one area answers and a slider never
// leaves 0..150.
TEST(DialogClick, AreasNeverOverlapAndValuesStayOnTheTrack) {
    for (int y = 0; y < 294; ++y) {
        for (int x = 0; x < 500; ++x) {
            int areas = 0;
            for (const PixelRect& rect : dialogArea) areas += rectContains(rect, x, y);
            ASSERT_LE(areas, 1) << "at (" << x << ", " << y << ")";
            poisonSettings();
            if (classifyDialogClick(x, y) == DialogClick::SliderSet) {
                for (const auto& entry : Settings) {
                    if (entry.value == kUntouchedValue) continue;
                    ASSERT_GE(entry.value, 0) << "at (" << x << ", " << y << ")";
                    ASSERT_LE(entry.value, kSliderMax) << "at (" << x << ", " << y << ")";
                }
            }
        }
    }
}

// A knob is five columns wide and ten rows high; after a click its middle
// column is the clicked column, and it covers its four-row track with three
// rows to spare above and below.
TEST(DialogKnobs, MiddleColumnSitsOnTheClickedColumn) {
    const struct {
        SettingId id;
        int y;          // a row of the hit rectangle
        int trackTop;   // first of the track's four rows in the art
        int knobTop;
    } rows[] = {{Red, 120, 119, 116},  {Green, 140, 138, 135}, {Blue, 158, 156, 153},
                {XRes, 127, 125, 122}, {YRes, 147, 146, 143},  {Colour, 197, 196, 193}};
    for (const auto& row : rows) {
        SCOPED_TRACE(settingTable[row.id].registryName);
        const PixelRect& hit = dialogArea[row.id];
        EXPECT_EQ(hit.right - hit.left, kSliderMax);
        for (int x = hit.left; x <= hit.right; ++x) {
            poisonSettings();
            ASSERT_TRUE(hitTestSliders(x, row.y)) << "x " << x;
            EXPECT_EQ(knobLeft(row.id) + 2, x);
            EXPECT_EQ(knobTop(row.id), row.knobTop);
            EXPECT_EQ(knobTop(row.id) + 3, row.trackTop);
        }
    }
}

TEST(DialogKnobs, DefaultsOpenAtTheRightEndsAndTheMiddles) {
    for (int i = 0; i < SettingCount; ++i) Settings[i] = {settingTable[i].defaultValue, settingTable[i].knobOffsetY};
    const int expectedLeft[SettingCount] = {242, 242, 242, 380, 380, 167};
    for (int i = 0; i < SettingCount; ++i) {
        SCOPED_TRACE(settingTable[i].registryName);
        EXPECT_EQ(knobLeft(i), expectedLeft[i]);
    }
}
