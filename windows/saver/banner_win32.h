#pragma once
// The banner bitmap sliding along the band below the OpenGL surface, copied
// straight onto the saver window's device context once per frame.
#include <windows.h>

#include "frame/banner_position.h"

// The banner's handles and what it drew last, for the tests.
struct BannerView {
    HDC dc;           // memory DC holding the bitmap from loading to release
    HBITMAP bitmap;   // bitmap resource 101
    int width;        // the bitmap's own size; 0 while none is loaded
    int height;
    float leftEdge;   // left edge in the latest frame
};
BannerView bannerView();

// Loads bitmap 101 of `module` into a memory DC compatible with `target`. A
// module without the bitmap leaves the banner empty: every copy draws nothing.
void loadBanner(HDC target, HMODULE module);
// Copies the banner onto `target` at its place in `band` for a frame
// `elapsedSeconds` after the start.
void drawBanner(HDC target, const BannerBand& band, float elapsedSeconds);
// drawBanner onto another window's band (another monitor's), from the same
// bitmap; leaves bannerView's latest edge as the saver window's frame set it.
void drawBannerElsewhere(HDC target, const BannerBand& band, float elapsedSeconds);
// Deselects and deletes the bitmap, then deletes the memory DC.
void releaseBanner();
