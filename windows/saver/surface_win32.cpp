// The OpenGL surface: window class, child window, pixel format, palette and
// context, and their release.
#include "saver/surface_win32.h"

#include <GL/gl.h>
#include <cstdlib>

#include "saver/palette.h"
#include "saver/saver_window_win32.h"
#include "saverlib/saverlib_win32.h"

namespace {

SurfaceHandles surface = {};

// The surface hands its creation to the default processing under the saver
// window's handle, which gives the saver window this title: it must stay the
// title a second full-screen start looks for.
constexpr const char* kSurfaceTitle = kSaverWindowTitle;

HWND failed(HWND parent, const char* text) {
    if (!previewParentGone(parent)) MessageBoxA(nullptr, text, kSurfaceErrorCaption, MB_ICONERROR | MB_OK);
    return nullptr;
}

// The window, and the window holding it if it is a child.
bool windowAndHostStand(HWND window) {
    if (!IsWindow(window)) return false;
    return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0 || IsWindow(GetParent(window));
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

SurfaceHandles surfaceHandles() { return surface; }

bool previewParentGone(HWND parent) {
    if (saverIsFullScreen) return false;
    // The host's own destruction is what makes a step fail, and its window can
    // outlast that failure by a moment (ours goes only when this thread next
    // reads its messages): wait a little for it before calling it a failure.
    constexpr DWORD kHostGoneGraceMilliseconds = 500;
    const DWORD start = GetTickCount();
    while (windowAndHostStand(parent)) {
        if (GetTickCount() - start >= kHostGoneGraceMilliseconds) return false;
        Sleep(10);
    }
    return true;
}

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

const char* makeSurface(SurfaceHandles& made, const char* className, int x, int y, int width, int height,
                        HWND parent) {
    made = SurfaceHandles{};
    HINSTANCE instance = GetModuleHandleA(nullptr);
    made.window = CreateWindowExA(0, className, kSurfaceTitle, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  x, y, width, height, parent, nullptr, instance, nullptr);
    if (!made.window) return "Sorry dude. Can't create the window.";

    made.dc = GetDC(made.window);
    if (!made.dc) return "Sorry dude. Can't get the DC.";

    const int format = ChoosePixelFormat(made.dc, &pixelFormatRequest);
    if (format == 0) return "Sorry dude. Can't get a pixel format.";
    if (!SetPixelFormat(made.dc, format, &pixelFormatRequest)) return "Sorry dude. Can't set the pixel format.";

    PIXELFORMATDESCRIPTOR described = {};
    DescribePixelFormat(made.dc, format, sizeof described, &described);
    made.palette = formatNeedsPalette(described) ? buildSurfacePalette(made.dc, described) : nullptr;

    made.renderContext = wglCreateContext(made.dc);
    if (!made.renderContext) return "Sorry dude. Can't get a rendering context.";
    if (!wglMakeCurrent(made.dc, made.renderContext)) return "Sorry dude. Can't activate the RC.";
    return nullptr;
}

HWND createSurface(int x, int y, int width, int height, HWND parent) {
    surface = SurfaceHandles{};
    if (!registerSurfaceClass(GetModuleHandleA(nullptr))) {
        return failed(parent, "Sorry dude. Can't register the window class.");
    }
    if (const char* failure = makeSurface(surface, kSurfaceClassName, x, y, width, height, parent)) {
        return failed(parent, failure);
    }
    return surface.window;
}

void swapSurfaceBuffers() { SwapBuffers(surface.dc); }

LRESULT answerPaletteMessage(UINT message, WPARAM wParam) {
    if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) == surface.window) return 0;
    if (!surface.palette) return 0;
    UnrealizeObject(surface.palette);
    SelectPalette(surface.dc, surface.palette, FALSE);
    RealizePalette(surface.dc);
    return 1;
}

void releaseSurface(HWND parent, HDC parentDC) {
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(surface.window, surface.dc);
    ReleaseDC(parent, parentDC);
    wglDeleteContext(surface.renderContext);
    if (surface.palette) DeleteObject(surface.palette);
    DestroyWindow(surface.window);
    surface = SurfaceHandles{};
}
