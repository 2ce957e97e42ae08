#pragma once
// The OpenGL surface: a child window over all of the saver window but the
// bottom band, with its device context, palette and rendering context. Made
// once per saver window and released once, in a fixed order.
#include <windows.h>

#include "tube/gl_state.h"  // initGlState, setProjection: the same in every shell

// The surface's handles, for the saver window and the tests. All null before
// the surface is made and after it is released.
struct SurfaceHandles {
    HWND window;
    HDC dc;              // the window's own device context, kept for its whole life
    HPALETTE palette;    // null when the pixel format needs none
    HGLRC renderContext;
};
SurfaceHandles surfaceHandles();

// Double-buffered RGBA with 16 colour bits and a 16-bit depth buffer; nothing else.
inline constexpr PIXELFORMATDESCRIPTOR pixelFormatRequest = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    16,                    // colour bits
    0, 0, 0, 0, 0, 0,      // channel bits and shifts: any
    0, 0,                  // no alpha
    0, 0, 0, 0, 0,         // no accumulation buffer
    16,                    // depth bits
    0,                     // no stencil
    0,                     // no auxiliary buffers
    PFD_MAIN_PLANE,
    0, 0, 0, 0};

constexpr const char* kSurfaceClassName = "OpenGL Window";
constexpr const char* kSurfaceErrorCaption = "Error Creating Window";

// Returns the surface window, or nullptr after showing what failed. The context
// is current on the calling thread on success. A preview whose parent window is
// gone by the time a step fails shows nothing: there is nobody to read it.
HWND createSurface(int x, int y, int width, int height, HWND parent);

// Makes a surface of the window class `className` (registered by the caller)
// into `made`, in the steps createSurface takes after registering its class.
// Returns nullptr on success, with the context current on the calling thread,
// or the text for the step that failed, leaving in `made` what was made.
const char* makeSurface(SurfaceHandles& made, const char* className, int x, int y, int width, int height,
                        HWND parent);

// True for a preview whose window or host window went away while it was being
// made (or goes within half a second): such a failure is silent, and the
// process ends with -1 instead of 1.
bool previewParentGone(HWND parent);

// Shows the frame drawn into the back buffer.
void swapSurfaceBuffers();

// WM_QUERYNEWPALETTE and WM_PALETTECHANGED: realizes the surface's palette in
// the foreground, unless wParam of WM_PALETTECHANGED names the surface itself.
// 1 when the palette was realized, else 0.
LRESULT answerPaletteMessage(UINT message, WPARAM wParam);

// Releases everything made by createSurface, in this order: no current context,
// the surface's DC, then `parentDC` (the parent window's DC that the caller drew
// on, released from `parent` together with the surface's own), the rendering
// context, the palette if any, and the surface window.
void releaseSurface(HWND parent, HDC parentDC);

// Whether a described pixel format draws through a logical palette.
bool formatNeedsPalette(const PIXELFORMATDESCRIPTOR& described);

// A logical palette for `dc` laid out for the described format, or nullptr if
// the palette cannot be created. Selects and realizes it into `dc`.
HPALETTE buildSurfacePalette(HDC dc, const PIXELFORMATDESCRIPTOR& described);
