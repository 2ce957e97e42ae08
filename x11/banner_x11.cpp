/*
 * Converts a bitmap held in memory into an image in the visual's own pixel layout, then copies it
 * to the window at a column worked out from the elapsed time. Loading comes first and fills the
 * state that drawing and release share. If decoding fails or the visual is unsuitable, the image
 * stays null and drawing does nothing.
 */
#include "x11/banner_x11.h"

#include <X11/Xutil.h>
#include <cstdlib>

#include "frame/banner_position.h"
#include "x11/bmp_image.h"

extern const unsigned char bannerBmp[];
extern const std::size_t bannerBmp_size;

namespace {

struct BannerState {
    Window window;
    GC gc;
    XImage* image;  // nullptr while no banner can be shown
};
BannerState banner;
RgbImage art;

// Where an 8-bit channel goes in a pixel of a visual with this channel mask.
unsigned long placeChannel(unsigned value, unsigned long mask) {
    // With no bit set, the search for the lowest one below would never end.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    int bits = 0;
    while ((mask >> (shift + bits)) & 1) ++bits;
    // Narrow channels lose their low bits: for mask 0xF800 (shift 11, 5 bits), 200 becomes 200 >>
    // 3 = 25, placed as 0xC800.
    const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
    return (scaled << shift) & mask;
}

}  // namespace

void loadBanner(Display* display, Window saverWindow, Visual* visual, int depth) {
    banner.window = saverWindow;
    banner.gc = XCreateGC(display, saverWindow, 0, nullptr);
    if (!decodeBmp24(bannerBmp, bannerBmp_size, &art)) return;
    XVisualInfo wanted = {};
    wanted.visualid = XVisualIDFromVisual(visual);
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    // Only these classes build a pixel from channel masks, which placeChannel relies on.
    const bool direct = info && count > 0 && (info->c_class == TrueColor || info->c_class == DirectColor);
    if (info) XFree(info);
    if (!direct) return;

    // A bytes_per_line of 0 lets Xlib work out the padded row size, so the pixel buffer can be
    // allocated only afterwards.
    banner.image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                static_cast<unsigned>(art.width), static_cast<unsigned>(art.height), 32, 0);
    if (!banner.image) return;
    // From malloc, because XDestroyImage releases it with free.
    banner.image->data = static_cast<char*>(std::malloc(static_cast<size_t>(banner.image->bytes_per_line) * art.height));
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const std::uint32_t rgb = art.pixels[y * art.width + x];
            XPutPixel(banner.image, x, y,
                      placeChannel(rgb >> 16 & 0xff, visual->red_mask) |
                          placeChannel(rgb >> 8 & 0xff, visual->green_mask) |
                          placeChannel(rgb & 0xff, visual->blue_mask));
        }
}

void drawBanner(Display* display, float elapsedSeconds, int width, int height) {
    if (!banner.image) return;
    const BannerBand band = bannerBandFor(width, height);
    const int column = bannerColumn(bannerLeftEdge(elapsedSeconds, band.areaWidth));
    XPutImage(display, banner.window, banner.gc, banner.image, 0, 0, column, static_cast<int>(band.top),
              static_cast<unsigned>(art.width), static_cast<unsigned>(art.height));
}

void releaseBanner(Display* display) {
    if (banner.image) XDestroyImage(banner.image);  // frees the pixel data too
    if (banner.gc) XFreeGC(display, banner.gc);
    // Clearing the handles makes a repeated release harmless and later draws return early.
    banner = BannerState{};
}
