#pragma once
// The OpenGL surface: a child window over all of the saver window but the bottom band.
#include <windows.h>

extern HWND surfaceWindow;
extern HDC surfaceDC;
extern HPALETTE surfacePalette;
extern HGLRC renderContext;
extern const PIXELFORMATDESCRIPTOR pixelFormatRequest;

// Returns the surface window, or nullptr after showing what failed.
HWND createSurface(int x, int y, int width, int height, HWND parent);
void initGlState();
void setupLight();
void setProjection(int width, int height);
