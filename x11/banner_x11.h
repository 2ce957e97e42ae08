#pragma once
// The banner on the band below the surface: the same bitmap as the Windows
// build's resource, embedded in the program, copied with XPutImage once a frame.
#include <X11/Xlib.h>

// Builds the banner's image for the saver window's visual. Without a TrueColor
// or DirectColor visual no banner is shown, as with a bitmap that cannot load.
void loadBanner(Display* display, Window saverWindow, Visual* visual, int depth);

// Puts the banner at the position for `elapsedSeconds` on a band of a saver
// window `width` x `height` pixels.
void drawBanner(Display* display, float elapsedSeconds, int width, int height);

void releaseBanner(Display* display);
