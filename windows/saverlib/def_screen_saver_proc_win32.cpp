// The library's default handling of saver window messages.
#include "saverlib/saverlib_win32.h"

#include <windowsx.h>

#include <cstdlib>

namespace {

// Client coordinates become screen pixels to match cursorAtStart. The signed extraction matters
// for covers on monitors left of or above the primary, whose positions can be negative.
bool cursorMovedFarFromStart(HWND window, LPARAM lParam) {
    POINT cursor = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &cursor);
    return movedBeyondTolerance(cursorAtStart.x, cursorAtStart.y, cursor.x, cursor.y);
}

}  // namespace

LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A preview gets default processing only, so input over it posts no WM_CLOSE.
    if (!saverIsFullScreen) return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
        case WM_SETCURSOR:
            SetCursor(nullptr);
            return TRUE;
        case WM_SHOWWINDOW:
            if (wParam) SetCursor(nullptr);
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Posted as WM_CLOSE directly, because saverSystemProc swallows the SC_CLOSE system
            // command while the saver is full screen.
            PostMessageA(window, WM_CLOSE, 0, 0);
            break;
        case WM_ACTIVATEAPP:
            // A zero wParam means another application is taking the activation.
            if (!wParam) PostMessageA(window, WM_CLOSE, 0, 0);
            break;
        case WM_MOUSEMOVE:
            if (cursorMovedFarFromStart(window, lParam)) PostMessageA(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
