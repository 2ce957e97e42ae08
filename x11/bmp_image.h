#pragma once
// An uncompressed 24-bit BMP file read into top-down rows of 0xRRGGBB pixels.
#include <cstddef>
#include <cstdint>

constexpr int kMaxBmpPixels = 64 * 1024;

struct RgbImage {
    int width = 0;
    int height = 0;
    std::uint32_t pixels[kMaxBmpPixels];  // row 0 is the top row
};

// False, leaving `image` empty, for anything but a 24-bit uncompressed BMP of
// at most kMaxBmpPixels pixels whose bytes are all there.
bool decodeBmp24(const unsigned char* bytes, std::size_t size, RgbImage* image);
