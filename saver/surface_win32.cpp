// The OpenGL surface: window class, child window, pixel format, palette and context
#include "saver/surface_win32.h"

#include <GL/gl.h>
#include <cstdlib>

#include "saver/palette.h"
#include "saver/saver_window_win32.h"
#include "saverlib/saverlib.h"

HWND surfaceWindow = nullptr;
HDC surfaceDC = nullptr;
HPALETTE surfacePalette = nullptr;
HGLRC renderContext = nullptr;

// Double-buffered RGBA with 16 colour bits and a 16-bit depth buffer; nothing else.
const PIXELFORMATDESCRIPTOR pixelFormatRequest = {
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

namespace {

// The surface hands its creation to the default processing under the saver
// window's handle, which gives the saver window this title: it must stay the
// title a second full-screen start looks for.
constexpr const char* kSurfaceTitle = kSaverWindowTitle;

HWND failed(const char* text) {
    MessageBoxA(nullptr, text, kSurfaceErrorCaption, MB_ICONERROR | MB_OK);
    return nullptr;
}

bool registerSurfaceClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = surfaceWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kSurfaceClassName;
    // A second saver window in the same process finds the class already there.
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool formatNeedsPalette(const PIXELFORMATDESCRIPTOR& described) {
    return (described.dwFlags & PFD_NEED_PALETTE) != 0 || described.iPixelType == PFD_TYPE_COLORINDEX;
}

HPALETTE buildSurfacePalette(HDC dc, const PIXELFORMATDESCRIPTOR& described) {
    const int count = paletteEntryCount(described.cColorBits);
    LOGPALETTE* record = static_cast<LOGPALETTE*>(
        std::calloc(1, sizeof(LOGPALETTE) + static_cast<size_t>(count) * sizeof(PALETTEENTRY)));
    if (!record) return nullptr;
    record->palVersion = 0x300;
    record->palNumEntries = static_cast<WORD>(count);
    PALETTEENTRY* entries = record->palPalEntry;
    GetSystemPaletteEntries(dc, 0, static_cast<UINT>(count), entries);

    if (described.iPixelType == PFD_TYPE_COLORINDEX) {
        static const BYTE kFirstColours[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        for (int i = 0; i < 4 && i < count; ++i) {
            entries[i] = PALETTEENTRY{kFirstColours[i][0], kFirstColours[i][1], kFirstColours[i][2], PC_NOCOLLAPSE};
        }
    } else {
        const ChannelLayout red{described.cRedBits, described.cRedShift};
        const ChannelLayout green{described.cGreenBits, described.cGreenShift};
        const ChannelLayout blue{described.cBlueBits, described.cBlueShift};
        for (int i = 0; i < count; ++i) {
            const PaletteColour colour = rgbPaletteEntry(i, red, green, blue);
            entries[i] = PALETTEENTRY{colour.red, colour.green, colour.blue, colour.flags};
        }
    }

    HPALETTE palette = CreatePalette(record);
    if (palette) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    std::free(record);
    return palette;
}

HWND createSurface(int x, int y, int width, int height, HWND parent) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerSurfaceClass(instance)) return failed("Sorry dude. Can't register the window class.");

    surfaceWindow = CreateWindowExA(0, kSurfaceClassName, kSurfaceTitle,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, width, height,
                                    parent, nullptr, instance, nullptr);
    if (!surfaceWindow) return failed("Sorry dude. Can't create the window.");

    surfaceDC = GetDC(surfaceWindow);
    if (!surfaceDC) return failed("Sorry dude. Can't get the DC.");

    const int format = ChoosePixelFormat(surfaceDC, &pixelFormatRequest);
    if (format == 0) return failed("Sorry dude. Can't get a pixel format.");
    if (!SetPixelFormat(surfaceDC, format, &pixelFormatRequest)) return failed("Sorry dude. Can't set the pixel format.");

    PIXELFORMATDESCRIPTOR described = {};
    DescribePixelFormat(surfaceDC, format, sizeof described, &described);
    surfacePalette = formatNeedsPalette(described) ? buildSurfacePalette(surfaceDC, described) : nullptr;

    renderContext = wglCreateContext(surfaceDC);
    if (!renderContext) return failed("Sorry dude. Can't get a rendering context.");
    if (!wglMakeCurrent(surfaceDC, renderContext)) return failed("Sorry dude. Can't activate the RC.");
    return surfaceWindow;
}
