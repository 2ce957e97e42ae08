#pragma once
// Helpers shared by the Win32 tests of the saver library, the surface and the
// saver window: host windows that stand in for the Display control panel's,
// bounded message pumping, and a saver made inside a host.
#include <windows.h>
#include <gtest/gtest.h>

#include "saverlib/saverlib_win32.h"

namespace saver_test {

inline LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A visible top-level window with the given client size that never takes the
// activation from another test's windows.
inline HWND makeHostWindow(int clientWidth, int clientHeight) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "Faldune Test Host";
    RegisterClassA(&windowClass);
    HWND host = CreateWindowExA(WS_EX_NOACTIVATE, windowClass.lpszClassName, "Test Host", WS_POPUP, 20, 20,
                                clientWidth, clientHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(host, SW_SHOWNOACTIVATE);
    return host;
}

// What a saver already running full screen shows a second start: a top-level
// window of the saver's class (hidden and untitled here, so that only its class
// can tell).
inline HWND makeRunningSaverStandIn() {
    if (!registerSaverClass(GetModuleHandleA(nullptr))) return nullptr;
    return CreateWindowExA(0, kSaverWindowClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Dispatches this thread's messages until none has arrived for a moment (the
// queue is idle), for at most `limitMilliseconds`; stops, leaving it queued, at
// a quit message. A running saver's surface is never idle (each frame leaves it
// invalid): wait for its frames with pumpUntil instead.
inline void pumpMessages(DWORD limitMilliseconds) {
    constexpr DWORD kQuietMilliseconds = 20;
    const DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < limitMilliseconds) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message == WM_QUIT) return;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else if (MsgWaitForMultipleObjects(0, nullptr, FALSE, kQuietMilliseconds, QS_ALLINPUT) == WAIT_TIMEOUT) {
            return;
        }
    }
}

// Dispatches this thread's messages until `done` holds, for at most
// `milliseconds`; returns whether it held. Stops early at a quit message.
template <typename Done>
bool pumpUntil(DWORD milliseconds, Done done) {
    const DWORD start = GetTickCount();
    MSG message;
    while (!done()) {
        if (GetTickCount() - start >= milliseconds) return false;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message == WM_QUIT) return done();
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            Sleep(1);
        }
    }
    return true;
}

// Takes the WM_QUIT waiting in this thread's queue, if any; returns whether one was there.
inline bool takeQuitMessage(int* code) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    *code = static_cast<int>(message.wParam);
    return true;
}

// Takes every WM_CLOSE posted to `window`; returns whether there was one.
inline bool closePosted(HWND window) {
    MSG message;
    bool posted = false;
    while (PeekMessageA(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE)) posted = true;
    return posted;
}

// A saver window that the library makes inside a host window, as for a
// preview; the host, and with it the saver, goes at the end of each test.
class SaverInHostTest : public testing::Test {
protected:
    void makeSaver(int width, int height) {
        host = makeHostWindow(width, height);
        ASSERT_NE(host, nullptr);
        saver = createSaverWindow(GetModuleHandleA(nullptr), host);
        ASSERT_NE(saver, nullptr);
    }
    void TearDown() override {
        if (IsWindow(host)) DestroyWindow(host);
        int code = 0;
        takeQuitMessage(&code);
        saverIsFullScreen = false;
    }
    HWND host = nullptr;
    HWND saver = nullptr;
};

}  // namespace saver_test
