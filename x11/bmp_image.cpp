/*
 * Checks the headers of an in-memory BMP against the byte count before copying any pixel, then
 * writes the rows top-down into a fixed array. The image's size is set last, so a refused file
 * leaves it 0 by 0.
 */
#include "x11/bmp_image.h"

namespace {
// Assembled byte by byte, so neither the host's byte order nor the field's alignment matters.
std::uint32_t little32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
std::uint16_t little16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
}  // namespace

bool decodeBmp24(const unsigned char* bytes, std::size_t size, RgbImage* image) {
    image->width = image->height = 0;
    constexpr std::size_t kHeadersSize = 14 + 40;
    if (size < kHeadersSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::uint32_t pixelOffset = little32(bytes + 10);
    const std::int32_t width = static_cast<std::int32_t>(little32(bytes + 18));
    const std::int32_t rawHeight = static_cast<std::int32_t>(little32(bytes + 22));
    const std::uint16_t bitsPerPixel = little16(bytes + 28);
    const std::uint32_t compression = little32(bytes + 30);
    if (little32(bytes + 14) < 40 || bitsPerPixel != 24 || compression != 0) return false;
    // A positive height stores the bottom row first.
    const bool bottomUp = rawHeight > 0;
    // Widened to 64 bits first, because negating the lowest 32-bit value would overflow.
    const std::int64_t height = bottomUp ? rawHeight : -static_cast<std::int64_t>(rawHeight);
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > kMaxBmpPixels) return false;
    // A width of 5 gives 15 bytes of colour, padded to 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;  // rows pad to 4 bytes
    // Dividing avoids a product of stride and height that could overflow a 32-bit size_t.
    if (pixelOffset > size || (size - pixelOffset) / stride < static_cast<std::size_t>(height)) return false;

    for (int row = 0; row < height; ++row) {
        // With a height of 3 stored bottom-up, output row 0 reads stored row 2.
        const int stored = bottomUp ? static_cast<int>(height) - 1 - row : row;
        const unsigned char* from = bytes + pixelOffset + static_cast<std::size_t>(stored) * stride;
        for (int x = 0; x < width; ++x, from += 3)  // blue, green, red
            image->pixels[row * width + x] = static_cast<std::uint32_t>(from[2]) << 16 |
                                             static_cast<std::uint32_t>(from[1]) << 8 | from[0];
    }
    image->width = width;
    image->height = static_cast<int>(height);
    return true;
}
