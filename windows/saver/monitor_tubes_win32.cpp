// The other monitors' covers, surfaces and tubes, and their part of each frame.
#include "saver/monitor_tubes_win32.h"

#include <windowsx.h>

#include <GL/gl.h>

#include <cstring>
#include <type_traits>

#include "frame/surface_area.h"
#include "saver/banner_win32.h"
#include "saver/monitor_pace.h"
#include "saverlib/monitor_covers_win32.h"

namespace {

OtherMonitor monitors[kMaxOtherMonitors];
HWND saverWindow = nullptr;  // null while no monitor is followed
TimeStamp saverStart = {};  // the saver's start reading: the other tubes' seeds follow it
SliderValues saverValues = {};
MonitorPace pace = {};
int nextSlot = 0;  // where the next frame's painting goes on in turn

static_assert(std::is_trivially_copyable<OtherMonitor>::value, "a slot is cleared byte by byte");

// Clears a slot in place: one is far too large for the stack.
void clearSlot(OtherMonitor& monitor) { std::memset(&monitor, 0, sizeof monitor); }

bool sameArea(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void makeSaverContextCurrent() {
    const SurfaceHandles saver = surfaceHandles();
    wglMakeCurrent(saver.dc, saver.renderContext);
}

// Releases a monitor's surface as the saver's is released, but for its window,
// which the caller destroys or which is being destroyed; returns that window.
// The monitor is black afterwards.
HWND releaseMonitorSurface(OtherMonitor& monitor) {
    const SurfaceHandles made = monitor.surface;
    const HDC coverDC = monitor.coverDC;
    monitor.surface = SurfaceHandles{};
    monitor.coverDC = nullptr;
    if (made.dc) ReleaseDC(made.window, made.dc);
    if (coverDC) ReleaseDC(monitor.cover, coverDC);
    // Never current here: every frame and every opening ends with the saver's context current.
    if (made.renderContext) wglDeleteContext(made.renderContext);
    if (made.palette) DeleteObject(made.palette);
    return made.window;
}

// Input over a monitor's surface is input over its cover, which hands it on
// to the saver window: mouse positions move into the cover's pixels.
LRESULT CALLBACK monitorSurfaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            // Painted by the saver's frames, not by paint messages of its own.
            ValidateRect(window, nullptr);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            MapWindowPoints(window, GetParent(window), &point, 1);
            return SendMessageA(GetParent(window), message, wParam, MAKELPARAM(point.x, point.y));
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_SETCURSOR:
            return SendMessageA(GetParent(window), message, wParam, lParam);
        case WM_DESTROY:
            // Its cover is going (closed, or with the saver window).
            for (OtherMonitor& monitor : monitors) {
                if (monitor.surface.window == window) releaseMonitorSurface(monitor);
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool registerMonitorSurfaceClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = monitorSurfaceProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kMonitorSurfaceClass;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Puts a surface and a tube into a monitor's cover; a monitor whose surface
// cannot be made stays black, with nothing of the attempt left.
void lightMonitor(OtherMonitor& monitor) {
    const int width = monitor.area.right - monitor.area.left;
    const int height = monitor.area.bottom - monitor.area.top;
    const SurfaceArea area = surfaceAreaFor(width, height);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const bool made = registerMonitorSurfaceClass(instance) &&
                      makeSurface(monitor.surface, kMonitorSurfaceClass, 0, 0, area.width, area.height,
                                  monitor.cover) == nullptr;
    if (made) monitor.coverDC = GetDC(monitor.cover);
    if (!made || !monitor.coverDC) {
        if (HWND window = releaseMonitorSurface(monitor)) DestroyWindow(window);
        return;
    }
    initGlState();
    setProjection(area.width, area.height);
    monitor.band = bannerBandFor(width, height);
    startTubeState(monitor.tube, sideTubeSeed(saverStart, monitor.index), saverValues);
}

// The lowest index no open monitor has: a monitor that comes back after
// another went takes the place it left.
int freeIndex() {
    for (int index = 1;; ++index) {
        bool taken = false;
        for (const OtherMonitor& monitor : monitors) taken = taken || (monitor.cover && monitor.index == index);
        if (!taken) return index;
    }
}

void openMonitor(const RECT& area) {
    for (OtherMonitor& monitor : monitors) {
        if (monitor.cover) continue;
        clearSlot(monitor);
        monitor.area = area;
        monitor.index = freeIndex();
        monitor.cover = coverMonitor(GetModuleHandleA(nullptr), saverWindow, area);
        if (monitor.cover) lightMonitor(monitor);
        return;
    }
}

void closeMonitor(OtherMonitor& monitor) {
    if (IsWindow(monitor.cover)) DestroyWindow(monitor.cover);  // its surface's WM_DESTROY releases the rest
    if (HWND left = releaseMonitorSurface(monitor)) DestroyWindow(left);
    clearSlot(monitor);
}

struct MonitorList {
    RECT areas[kMaxOtherMonitors];
    int count;
};

BOOL CALLBACK listIfNotPrimary(HMONITOR handle, HDC, LPRECT, LPARAM data) {
    MonitorList& list = *reinterpret_cast<MonitorList*>(data);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(handle, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY) && list.count < kMaxOtherMonitors) {
        list.areas[list.count++] = info.rcMonitor;
    }
    return TRUE;
}

MonitorList systemsOtherMonitors() {
    MonitorList list = {};
    EnumDisplayMonitors(nullptr, nullptr, listIfNotPrimary, reinterpret_cast<LPARAM>(&list));
    return list;
}

}  // namespace

const OtherMonitor& otherMonitor(int slot) { return monitors[slot]; }

void openOtherMonitors(HWND saver, const TimeStamp& start, const SliderValues& values) {
    saverWindow = saver;
    saverStart = start;
    saverValues = values;
    followDisplayChange();
}

void followOtherMonitors(const RECT* areas, int count) {
    if (!saverWindow) return;
    for (OtherMonitor& monitor : monitors) {
        if (!monitor.cover) continue;
        bool listed = false;
        for (int i = 0; i < count; ++i) listed = listed || sameArea(monitor.area, areas[i]);
        if (!listed) closeMonitor(monitor);
    }
    bool opened = false;
    for (int i = 0; i < count; ++i) {
        bool open = false;
        for (const OtherMonitor& monitor : monitors) open = open || (monitor.cover && sameArea(monitor.area, areas[i]));
        if (open) continue;
        openMonitor(areas[i]);
        opened = true;
    }
    if (opened) makeSaverContextCurrent();
}

void followDisplayChange() {
    const MonitorList list = systemsOtherMonitors();
    followOtherMonitors(list.areas, list.count);
}

double paceClockSeconds() {
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void paintOtherMonitors(float elapsedSeconds, double primarySeconds) {
    creditPrimaryFrame(pace, primarySeconds);
    bool switched = false;  // away from the saver's context
    double started = paceClockSeconds();
    for (int turn = 0; turn < kMaxOtherMonitors && mayPaintAnotherMonitor(pace); ++turn) {
        OtherMonitor& monitor = monitors[nextSlot];
        nextSlot = (nextSlot + 1) % kMaxOtherMonitors;
        if (!monitor.surface.renderContext) continue;
        switched = true;  // even a failed switch leaves no context current
        if (!wglMakeCurrent(monitor.surface.dc, monitor.surface.renderContext)) continue;
        const float seconds = sideTubeSeconds(elapsedSeconds, monitor.index);
        drawBannerElsewhere(monitor.coverDC, monitor.band, seconds);
        drawTubeFrameState(monitor.tube, seconds);
        SwapBuffers(monitor.surface.dc);
        // Its cost is charged in full: a renderer that draws behind the swap
        // would otherwise spend it in the primary's next frame.
        glFinish();
        const double finished = paceClockSeconds();
        chargeMonitor(pace, finished - started);
        started = finished;
    }
    if (!switched) return;
    makeSaverContextCurrent();
    chargeMonitor(pace, paceClockSeconds() - started);
}

void closeOtherMonitors() {
    for (OtherMonitor& monitor : monitors) {
        if (monitor.cover) closeMonitor(monitor);
    }
    saverWindow = nullptr;
}
