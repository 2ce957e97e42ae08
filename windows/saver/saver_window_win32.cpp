// The saver window's procedure and the surface's: the creation sequence, one
// frame per paint of the surface, and the release of everything at the end.
#include "saver/saver_window_win32.h"

#include <cstdlib>

#include "frame/surface_area.h"
#include "saver/banner_win32.h"
#include "saver/surface_win32.h"
#include "saverlib/saverlib_win32.h"
#include "settings/settings.h"
#include "settings_registry/settings_registry_win32.h"
#include "tube/tube.h"

namespace {

SaverWindowState saver = {};

constexpr int kExitSurfaceFailed = 1;
constexpr int kExitPreviewHostGone = -1;

// Watches a preview from a timer of the thread, tied to no window. When the
// host's process is killed, the system destroys the host's windows and ours
// with them, without a WM_DESTROY here: nothing paints or times out any more,
// so only this timer is left to end the message loop.
void CALLBACK watchPreviewWindow(HWND, UINT, UINT_PTR, DWORD) {
    if (IsWindow(saver.window)) return;
    KillTimer(nullptr, saver.previewWatch);
    saver.previewWatch = 0;
    PostQuitMessage(0);
}

// Makes everything a saver window draws with, surface first; draws nothing.
void createSaver(HWND window) {
    saver = SaverWindowState{};
    saver.window = window;
    saver.dc = GetDC(window);
    if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) {
        saver.previewWatch = SetTimer(nullptr, 0, kFrameTimerMilliseconds, watchPreviewWindow);
    }
    RECT client = {};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    saver.band = bannerBandFor(width, height);

    const SurfaceArea area = surfaceAreaFor(width, height);
    if (!createSurface(0, 0, area.width, area.height, window)) {
        std::exit(previewParentGone(window) ? kExitPreviewHostGone : kExitSurfaceFailed);
    }
    initGlState();
    setProjection(area.width, area.height);
    loadBanner(saver.dc, GetModuleHandleA(nullptr));
    loadSettings();
    readClock(&saver.startTime);  // after the settings are read
    startTube(tubeSeed(saver.startTime), settingValues());
}

void destroySaver() {
    releaseBanner();
    releaseSurface(saver.window, saver.dc);
    PostQuitMessage(0);
    if (saver.previewWatch != 0) KillTimer(nullptr, saver.previewWatch);
    // The frame times stay readable; no handle outlives its window.
    saver.window = nullptr;
    saver.dc = nullptr;
    saver.previewWatch = 0;
    saver.frameTimer = 0;
}

// The frame: clock, banner, tube, swap. Leaves the surface invalid so that the
// next paint follows as soon as no input or posted message waits.
void drawFrame() {
    drawTubeFrame(beginFrame());
    swapSurfaceBuffers();
}

}  // namespace

const SaverWindowState& saverWindowState() { return saver; }

float beginFrame() {
    readClock(&saver.frameTime);
    saver.elapsedSeconds = secondsBetween(saver.startTime, saver.frameTime);
    drawBanner(saver.dc, saver.band, saver.elapsedSeconds);
    return saver.elapsedSeconds;
}

LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createSaver(window);
            return 0;
        case WM_DESTROY:
            destroySaver();
            return 0;
        case WM_QUERYNEWPALETTE:
        case WM_PALETTECHANGED:
            // Only top-level windows are told of palette changes: the surface's
            // handling answers them here.
            return answerPaletteMessage(message, wParam);
        default:
            return DefScreenSaverProc(window, message, wParam, lParam);
    }
}

LRESULT WINAPI surfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            saver.frameTimer = SetTimer(window, kFrameTimerId, kFrameTimerMilliseconds, nullptr);
            return 0;
        case WM_PAINT:
            drawFrame();
            return 0;
        case WM_TIMER:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_QUERYNEWPALETTE:
        case WM_PALETTECHANGED:
            return answerPaletteMessage(message, wParam);
        case WM_DESTROY:
            if (saver.frameTimer != 0) KillTimer(window, saver.frameTimer);
            PostQuitMessage(0);
            return 0;
        default:
            // Input over the surface counts as input over the saver window, its parent.
            return DefScreenSaverProc(GetParent(window), message, wParam, lParam);
    }
}
