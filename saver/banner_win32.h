#pragma once
// The banner bitmap sliding along the band below the OpenGL surface.
#include <windows.h>

extern float bannerAreaWidth;  // saver window's client width
extern float bannerY;          // saver window's client height less 20
extern float bannerX;          // left edge in the latest frame

void loadBanner();
void drawBanner();
void releaseBanner();
