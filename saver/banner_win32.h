#pragma once
// The banner bitmap sliding along the band below the OpenGL surface, copied
// straight onto the saver window's device context once per frame.
#include <windows.h>

extern float bannerAreaWidth;  // saver window's client width; set at creation
extern float bannerY;          // saver window's client height less 20; set at creation
extern float bannerX;          // left edge in the latest frame

extern HDC bannerDC;          // memory DC holding bannerBitmap from loading to release
extern HBITMAP bannerBitmap;  // bitmap resource 101
extern int bannerWidth;       // the bitmap's own size; 0 while none is loaded
extern int bannerHeight;

// Loads bitmap 101 of the program's own module into a memory DC compatible with saverDC.
void loadBanner();
// The same from a given module; a module without bitmap 101 leaves the banner empty.
void loadBannerFrom(HMODULE module);
// Copies the banner to saverDC at its place for the current elapsedSeconds.
void drawBanner();
// Deselects and deletes the bitmap, then deletes the memory DC.
void releaseBanner();
