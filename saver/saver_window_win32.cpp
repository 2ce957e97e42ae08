#include "saver/saver_window_win32.h"

#include "saverlib/saverlib.h"

HWND saverWindow = nullptr;
HDC saverDC = nullptr;
UINT_PTR frameTimer = 0;
TimeStamp startTime = {0, 0};
TimeStamp frameTime = {0, 0};

LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefScreenSaverProc(window, message, wParam, lParam);  // TODO
}

LRESULT WINAPI surfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefScreenSaverProc(window, message, wParam, lParam);  // TODO
}
