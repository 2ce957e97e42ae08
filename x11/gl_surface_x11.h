#pragma once
// The OpenGL surface: a child window of the saver window over all of it but the
// bottom band, double-buffered with a depth buffer, and its GLX context.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// A visual that draws GL with a depth buffer and without the buffers the tube
// never uses, as like `preferred` (class and depth) as the screen offers
// (gl_visual_choice.h says in what order). False if the screen has none.
bool chooseGlVisual(Display* display, int screen, Visual* preferred, XVisualInfo* chosen);

// Makes the surface inside `saverWindow` (whose visual is `saverVisual`) with
// the given size, and a context current on it; a stencil buffer that came with
// the visual is cleared with the depth. Prints what failed and returns false.
bool createGlSurface(Display* display, int screen, Window saverWindow, Visual* saverVisual, int width, int height);

// Follows a new size of the saver window: the surface and the projection.
void resizeGlSurface(Display* display, int width, int height);

void swapGlSurface(Display* display);

// Releases the context and, while it exists, the surface window.
void releaseGlSurface(Display* display, bool windowsExist);

Window glSurfaceWindow();
