// The OpenGL surface: window class, child window, pixel format, palette, context,
// fixed OpenGL state and projection, and their release.
#include "saver/surface_win32.h"

#include <GL/gl.h>
#include <GL/glu.h>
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

HWND createSurface(int x, int y, int width, int height, HWND parent) {
    surface = SurfaceHandles{};
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerSurfaceClass(instance)) return failed(parent, "Sorry dude. Can't register the window class.");

    surface.window = CreateWindowExA(0, kSurfaceClassName, kSurfaceTitle,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, width, height,
                                     parent, nullptr, instance, nullptr);
    if (!surface.window) return failed(parent, "Sorry dude. Can't create the window.");

    surface.dc = GetDC(surface.window);
    if (!surface.dc) return failed(parent, "Sorry dude. Can't get the DC.");

    const int format = ChoosePixelFormat(surface.dc, &pixelFormatRequest);
    if (format == 0) return failed(parent, "Sorry dude. Can't get a pixel format.");
    if (!SetPixelFormat(surface.dc, format, &pixelFormatRequest)) {
        return failed(parent, "Sorry dude. Can't set the pixel format.");
    }

    PIXELFORMATDESCRIPTOR described = {};
    DescribePixelFormat(surface.dc, format, sizeof described, &described);
    surface.palette = formatNeedsPalette(described) ? buildSurfacePalette(surface.dc, described) : nullptr;

    surface.renderContext = wglCreateContext(surface.dc);
    if (!surface.renderContext) return failed(parent, "Sorry dude. Can't get a rendering context.");
    if (!wglMakeCurrent(surface.dc, surface.renderContext)) return failed(parent, "Sorry dude. Can't activate the RC.");
    return surface.window;
}

void initGlState() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_COLOR_MATERIAL);
    // The current colour of each vertex is both faces' ambient and diffuse reflectance.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    setupLight();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void setupLight() {
    static const GLfloat kAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const GLfloat kDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const GLfloat kSpecular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    // Set while the model-view matrix is the identity: a point light on the
    // viewing axis, 50 units behind the eye, fixed relative to the viewer.
    static const GLfloat kPosition[4] = {0.0f, 0.0f, 50.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular);
    glLightfv(GL_LIGHT0, GL_POSITION, kPosition);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

void setProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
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
