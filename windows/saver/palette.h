#pragma once
// Logical palette contents for pixel formats that need one.
#include <cstdint>

struct PaletteColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t flags;
};

struct ChannelLayout {
    int bits;
    int shift;
};

// 2 to the power of the format's colour bits, at most 256.
int paletteEntryCount(int colourBits);

// Entry `index` of the palette of an RGBA format with the given channel layout.
PaletteColour rgbPaletteEntry(int index, ChannelLayout red, ChannelLayout green, ChannelLayout blue);
