// The library's saver window: its class, the full-screen pop-up or preview child,
// and the window procedure that sits in front of the program's ScreenSaverProc.
#include "saverlib/saverlib_win32.h"

#include "resources/resource_ids.h"

bool saverIsFullScreen = false;
POINT cursorAtStart = {0, 0};

namespace {

// Records the cursor and hides it when the full-screen saver starts, and refuses
// the system's requests to start a saver or to close, so no second saver runs
// over this one. Everything then goes to the program.
LRESULT CALLBACK saverSystemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (saverIsFullScreen) {
        switch (message) {
            case WM_CREATE:
                GetCursorPos(&cursorAtStart);
                ShowCursor(FALSE);
                break;
            case WM_SYSCOMMAND: {
                const WPARAM command = wParam & 0xFFF0;
                if (command == SC_SCREENSAVE || command == SC_CLOSE) return 0;
                break;
            }
            default:
                break;
        }
    }
    return ScreenSaverProc(window, message, wParam, lParam);
}

}  // namespace

bool registerSaverClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = saverSystemProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_FALDUNE));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kSaverWindowClass;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND createSaverWindow(HINSTANCE instance, HWND parent) {
    if (!registerSaverClass(instance)) return nullptr;
    saverIsFullScreen = parent == nullptr;
    if (saverIsFullScreen) {
        HWND window = CreateWindowExA(WS_EX_TOPMOST, kSaverWindowClass, kSaverWindowTitle,
                                      WS_POPUP | WS_CLIPCHILDREN, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                      GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
        if (window) {
            ShowWindow(window, SW_SHOW);
            SetForegroundWindow(window);
        }
        return window;
    }
    RECT hostArea = {};
    GetClientRect(parent, &hostArea);
    return CreateWindowExA(0, kSaverWindowClass, kSaverWindowTitle, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                           hostArea.right - hostArea.left, hostArea.bottom - hostArea.top, parent, nullptr,
                           instance, nullptr);
}
