#include "saver/palette.h"

int paletteEntryCount(int colourBits) {
    if (colourBits >= 8) return 256;
    if (colourBits <= 0) return 1;
    return 1 << colourBits;
}

namespace {
// One channel's intensity 0..255 from the bits of a pixel index, scaled by the
// channel's largest level. A channel with no bits has no levels to scale, so it
// contributes no intensity.
std::uint8_t channelIntensity(int index, ChannelLayout channel) {
    if (channel.bits <= 0) return 0;
    const long long mask = (1LL << (channel.bits > 62 ? 62 : channel.bits)) - 1;
    const long long level = (channel.shift < 0 || channel.shift > 30) ? 0 : (index >> channel.shift) & mask;
    return static_cast<std::uint8_t>(level * 255 / mask);
}
}  // namespace

PaletteColour rgbPaletteEntry(int index, ChannelLayout red, ChannelLayout green, ChannelLayout blue) {
    return PaletteColour{channelIntensity(index, red), channelIntensity(index, green),
                         channelIntensity(index, blue), 0};
}
