/*
 * Turns window contents and bitmap resources into Image values that can be compared pixel by
 * pixel. captureWindow and loadBitmapResource both read through captureDC, so their results share
 * one pixel format and row order. An expected picture can be put together with paste and handed to
 * difference along with a capture.
 */
#pragma once
// Pixels of a device context read back through a 32-bit DIB, for comparing
// what the dialog shows with its bitmaps.
#include <windows.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top-down

    // Coordinates are not range-checked: with width 4, (1, 2) is element 9, but (4, 0) lands on
    // element 4, the start of row 1.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A 32-bit top-down DIB of the given size: pixel (x, y) is element y * width + x.
inline BITMAPINFO topDownRgbInfo(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down; a positive one would turn the image upside
    // down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

inline Image captureDC(HDC source, int x0, int y0, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    BITMAPINFO info = topDownRgbInfo(width, height);
    void* bits = nullptr;
    HDC memoryDC = CreateCompatibleDC(source);
    HBITMAP dib = CreateDIBSection(memoryDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memoryDC, dib);
    BitBlt(memoryDC, 0, 0, width, height, source, x0, y0, SRCCOPY);
    // GDI may batch the blit, so it must be flushed before the bits are read directly.
    GdiFlush();
    const std::uint32_t* data = static_cast<const std::uint32_t*>(bits);
    // 32-bit rows need no padding, so one flat index covers the image. The mask drops the unused
    // top byte, which would otherwise upset comparisons.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = data[i] & 0xFFFFFF;
    SelectObject(memoryDC, old);
    DeleteObject(dib);
    DeleteDC(memoryDC);
    return image;
}

inline Image captureWindow(HWND window, int x0, int y0, int width, int height) {
    HDC dc = GetDC(window);
    Image image = captureDC(dc, x0, y0, width, height);
    ReleaseDC(window, dc);
    return image;
}

inline Image loadBitmapResource(int id) {
    // Size 0, 0 without LR_DEFAULTSIZE keeps the resource's own dimensions.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    HDC screen = GetDC(nullptr);
    HDC memoryDC = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memoryDC, bitmap);
    Image image = captureDC(memoryDC, 0, 0, info.bmWidth, info.bmHeight);
    SelectObject(memoryDC, old);
    DeleteDC(memoryDC);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    return image;
}

// Nothing is clipped, so the piece must fit inside the target at this offset.
inline void paste(Image& target, const Image& piece, int left, int top) {
    for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x) target.at(left + x, top + y) = piece.at(x, y);
}

// "" when equal, else how many pixels differ and the first of them.
inline std::string difference(const Image& got, const Image& expected, int originX = 0, int originY = 0) {
    // Equal sizes also keep the loops below within both images.
    if (got.width != expected.width || got.height != expected.height) return "sizes differ";
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            if (got.at(x, y) == expected.at(x, y)) continue;
            if (count++ == 0) {
                // The origin shifts only the reported position: with origin (100, 40), a mismatch
                // at (3, 2) reads (103, 42).
                first << std::hex << "first at (" << std::dec << originX + x << ", " << originY + y << "): got 0x"
                      << std::hex << got.at(x, y) << ", expected 0x" << expected.at(x, y);
            }
        }
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, " + first.str();
}
