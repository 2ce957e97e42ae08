#pragma once
// --fps: the frame rate of the last second, as text at the band's left end.
#include <X11/Xlib.h>

void loadFpsText(Display* display, Window saverWindow, Visual* visual);

// Counts a frame; redraws the text once a second.
void drawFpsText(Display* display, int saverHeight);

void releaseFpsText(Display* display);
