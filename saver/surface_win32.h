#pragma once
// The OpenGL surface: a child window over all of the saver window but the bottom band.
#include <windows.h>

#include "tube/gl_state.h"  // initGlState, setProjection: the same in every shell

extern HWND surfaceWindow;
extern HDC surfaceDC;
extern HPALETTE surfacePalette;
extern HGLRC renderContext;
extern const PIXELFORMATDESCRIPTOR pixelFormatRequest;

constexpr const char* kSurfaceClassName = "OpenGL Window";
constexpr const char* kSurfaceErrorCaption = "Error Creating Window";

// Returns the surface window, or nullptr after showing what failed. The context
// is current on the calling thread on success.
HWND createSurface(int x, int y, int width, int height, HWND parent);

// Whether a described pixel format draws through a logical palette.
bool formatNeedsPalette(const PIXELFORMATDESCRIPTOR& described);

// A logical palette for `dc` laid out for the described format, or nullptr if
// the palette cannot be created. Selects and realizes it into `dc`.
HPALETTE buildSurfacePalette(HDC dc, const PIXELFORMATDESCRIPTOR& described);
