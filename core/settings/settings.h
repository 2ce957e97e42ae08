#pragma once
// The six user settings: one table of their fixed facts, in the fixed order
// that every shell's values follow. (The Windows program's mutable entries are
// windows/settings_registry/settings_entries.h.)
#include <array>
#include <cstdint>

enum SettingId { Red, Green, Blue, XRes, YRes, Colour, SettingCount };

// Every setting is a slider value from 0 to 150.
constexpr std::int32_t kSliderMin = 0;
constexpr std::int32_t kSliderMax = 150;

// What never changes about a setting. Everything else that names, defaults or
// places a setting (the registry store, the X11 options, the dialog, and the
// files and tools that cannot include this header, which are checked against
// it) reads this table.
struct SettingFacts {
    const char* registryName;   // the stored REG_DWORD's name
    const char* optionName;     // the X11 front end's option, without its dashes
    std::int32_t defaultValue;  // what a fresh user gets
    std::int32_t knobOriginX;   // the dialog knob's left edge, in dialog pixels, at value 0
    std::int32_t knobOffsetY;   // the knob's top, in pixels below the top of the dialog's slider panel
};

inline constexpr SettingFacts settingTable[SettingCount] = {
    {"Red", "red", 150, 92, 26},     {"Green", "green", 150, 92, 45}, {"Blue", "blue", 150, 92, 63},
    {"XRes", "x-res", 75, 305, 32},  {"YRes", "y-res", 75, 305, 53},  {"Colour", "colour", 75, 92, 103},
};

// The six slider values in the table's order, as a shell hands them to the tube.
using SliderValues = std::array<std::int32_t, SettingCount>;

// Every setting's defaultValue, in the table's order.
constexpr SliderValues defaultSliderValues() {
    SliderValues values{};
    for (int i = 0; i < SettingCount; ++i) values[i] = settingTable[i].defaultValue;
    return values;
}

// value / 150 of each setting, as 32-bit floats.
using SettingFractions = std::array<float, SettingCount>;

// Each value times the double nearest to 1/150, rounded once to float: for
// 0..150 the float nearest to value / 150.
SettingFractions computeFractions(const SliderValues& values);

// A slider value brought into 0..150; stored values are outside input.
std::int32_t clampSliderValue(std::int64_t value);

// A slider value given as text (an option, a query string): a decimal integer
// (optional sign, digits only, any length), held in 0..150. False, and `value`
// untouched, for anything else.
bool readSliderValue(const char* text, std::int32_t* value);

// The registry's type code of a little-endian 32-bit value (REG_DWORD).
constexpr std::uint32_t kRegistryTypeDword = 4;

// What one stored value yields: the stored integer, clamped into 0..150, when
// the query succeeded with a REG_DWORD of exactly four bytes (little-endian);
// otherwise the entry's default. `bytes` holds at least four bytes.
std::int32_t settingFromQuery(bool querySucceeded, std::uint32_t type, std::uint32_t size,
                              const unsigned char* bytes, std::int32_t fallback);
