#include "saver/surface_win32.h"

HWND surfaceWindow = nullptr;
HDC surfaceDC = nullptr;
HPALETTE surfacePalette = nullptr;
HGLRC renderContext = nullptr;
const PIXELFORMATDESCRIPTOR pixelFormatRequest = {};  // TODO

HWND createSurface(int, int, int, int, HWND) { return nullptr; }  // TODO
void initGlState() {}
void setupLight() {}
void setProjection(int, int) {}
