/*
 * Reports zero palette entries and an all-zero colour for every index.
 */
#include "saver/palette.h"

int paletteEntryCount(int /*colourBits*/) { return 0; }  // TODO

PaletteColour rgbPaletteEntry(int, ChannelLayout, ChannelLayout, ChannelLayout) {
    return PaletteColour{0, 0, 0, 0};  // TODO
}
