// Covers for the monitors beside the primary: plain GDI windows of a black,
// cursorless class whose input goes to the saver window's default processing.
#include "saverlib/monitor_covers_win32.h"

#include <windowsx.h>

#include "saverlib/saverlib_win32.h"

namespace {

// Input is handled as if it happened over the saver window (the owner): mouse
// positions are moved into the saver's client coordinates, so the movement
// tolerance is measured from the same start point on every monitor.
LRESULT CALLBACK coverProc(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND saver = GetWindow(cover, GW_OWNER);
    if (!saver) return DefWindowProcA(cover, message, wParam, lParam);
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            MapWindowPoints(cover, saver, &point, 1);
            return DefScreenSaverProc(saver, message, wParam, MAKELPARAM(point.x, point.y));
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_SETCURSOR:
            return DefScreenSaverProc(saver, message, wParam, lParam);
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ACTIVATE:
            // Wine gives the activation to the next window down when the
            // foreground window goes, whatever its style: hand it back to the
            // saver, which takes the input.
            if (LOWORD(wParam) != WA_INACTIVE) {
                SetActiveWindow(saver);
                return 0;
            }
            return DefWindowProcA(cover, message, wParam, lParam);
        default:
            return DefWindowProcA(cover, message, wParam, lParam);
    }
}

bool registerCoverClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = coverProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kMonitorCoverClass;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

HWND coverMonitor(HINSTANCE instance, HWND saver, const RECT& area) {
    if (!registerCoverClass(instance)) return nullptr;
    // Children are left out of its painting: the program's surface can sit in it.
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMonitorCoverClass, "",
                                 WS_POPUP | WS_CLIPCHILDREN, area.left, area.top, area.right - area.left,
                                 area.bottom - area.top, saver, nullptr, instance, nullptr);
    if (cover) ShowWindow(cover, SW_SHOWNOACTIVATE);
    return cover;
}
