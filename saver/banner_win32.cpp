#include "saver/banner_win32.h"

float bannerAreaWidth = 0.0f;
float bannerY = 0.0f;
float bannerX = 0.0f;

void loadBanner() {}  // TODO
void drawBanner() {}
void releaseBanner() {}
