// The saver window's procedure and the surface's: the creation sequence, one
// frame per paint of the surface, and the release of everything at the end.
#include "saver/saver_window_win32.h"

#include <GL/gl.h>
#include <cstdlib>

#include "saver/banner_win32.h"
#include "saver/surface_win32.h"
#include "saverlib/saverlib.h"
#include "settings/settings.h"
#include "tube/tube.h"

HWND saverWindow = nullptr;
HDC saverDC = nullptr;
UINT_PTR frameTimer = 0;
TimeStamp startTime = {0, 0};
TimeStamp frameTime = {0, 0};
float elapsedSeconds = 0.0f;

namespace {

constexpr int kExitSurfaceFailed = 1;
constexpr float kBannerRowsAboveBottom = 20.0f;

// Makes everything a saver window draws with, surface first; draws nothing.
void createSaver(HWND window) {
    saverWindow = window;
    saverDC = GetDC(window);
    RECT client = {};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    bannerAreaWidth = static_cast<float>(width);
    bannerY = static_cast<float>(height) - kBannerRowsAboveBottom;

    const SurfaceArea area = surfaceAreaFor(width, height);
    if (!createSurface(0, 0, area.width, area.height, window)) std::exit(kExitSurfaceFailed);
    initGlState();
    setProjection(area.width, area.height);
    loadBanner();
    loadSettings();
    readClock(&startTime);  // after the settings are read
    startTube(static_cast<std::uint32_t>(startTime.seconds));
}

void destroySaver() {
    releaseBanner();
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(surfaceWindow, surfaceDC);
    ReleaseDC(saverWindow, saverDC);
    wglDeleteContext(renderContext);
    if (surfacePalette) DeleteObject(surfacePalette);
    DestroyWindow(surfaceWindow);
    PostQuitMessage(0);
}

// The frame: clock, banner, tube, swap. Leaves the surface invalid so that the
// next paint follows as soon as no input or posted message waits.
void drawFrame() {
    readClock(&frameTime);
    elapsedSeconds = secondsBetween(startTime, frameTime);
    drawBanner();
    drawTubeFrame(elapsedSeconds);
    SwapBuffers(surfaceDC);
}

LRESULT realizeSurfacePalette() {
    if (!surfacePalette) return 0;
    UnrealizeObject(surfacePalette);
    SelectPalette(surfaceDC, surfacePalette, FALSE);
    RealizePalette(surfaceDC);
    return 1;
}

}  // namespace

LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createSaver(window);
            return 0;
        case WM_DESTROY:
            destroySaver();
            return 0;
        default:
            return DefScreenSaverProc(window, message, wParam, lParam);
    }
}

LRESULT WINAPI surfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            frameTimer = SetTimer(window, kFrameTimerId, kFrameTimerMilliseconds, nullptr);
            return 0;
        case WM_PAINT:
            drawFrame();
            return 0;
        case WM_TIMER:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_QUERYNEWPALETTE:
            return realizeSurfacePalette();
        case WM_PALETTECHANGED:
            if (reinterpret_cast<HWND>(wParam) == window) return 0;
            return realizeSurfacePalette();
        case WM_DESTROY:
            if (frameTimer != 0) KillTimer(window, frameTimer);
            PostQuitMessage(0);
            return 0;
        default:
            // Input over the surface counts as input over the saver window.
            return DefScreenSaverProc(saverWindow, message, wParam, lParam);
    }
}
