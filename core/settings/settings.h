#pragma once
// The six user settings: one table walked, in its fixed order, by loading,
// saving, the fractions, the dialog's hit test and its knob drawing.
#include <array>
#include <cstdint>

enum SettingId { Red, Green, Blue, XRes, YRes, Colour, SettingCount };

constexpr std::int32_t kSliderMax = 150;

// The six slider values in the table's order, as a shell hands them to the tube.
using SliderValues = std::array<std::int32_t, SettingCount>;

struct SettingEntry {
    std::int32_t value;        // slider value, 0..150
    std::int32_t knobOffsetY;  // knob's top, in pixels below the top of the dialog's slider panel
};

extern SettingEntry Settings[SettingCount];

// value / 150 as 32-bit floats; filled by computeFractions.
extern float fraction[SettingCount];

extern const char* const settingRegistryName[SettingCount];
extern const std::int32_t defaultValue[SettingCount];
extern const std::int32_t knobOriginX[SettingCount];         // knob's left edge at value 0
extern const std::int32_t knobOffsetYConstant[SettingCount];  // what knobOffsetY always holds

void computeFractions();

// A slider value brought into 0..150; stored values are outside input.
std::int32_t clampSliderValue(std::int64_t value);

// The registry's type code of a little-endian 32-bit value (REG_DWORD).
constexpr std::uint32_t kRegistryTypeDword = 4;

// What one stored value yields: the stored integer, clamped into 0..150, when
// the query succeeded with a REG_DWORD of exactly four bytes (little-endian);
// otherwise the entry's default. `bytes` holds at least four bytes.
std::int32_t settingFromQuery(bool querySucceeded, std::uint32_t type, std::uint32_t size,
                              const unsigned char* bytes, std::int32_t fallback);
