#pragma once
// Helpers shared by the Win32 tests of the saver library, the surface and the
// saver window: host windows that stand in for the Display control panel's,
// bounded message pumping, and a watcher that reads and answers message boxes.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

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

// Dispatches this thread's messages for about `milliseconds`; returns early,
// leaving it queued, at a quit message.
inline void pumpMessages(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < milliseconds) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message == WM_QUIT) return;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            Sleep(1);
        }
    }
}

// Takes the WM_QUIT waiting in this thread's queue, if any; returns whether one was there.
inline bool takeQuitMessage(int* code) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    *code = static_cast<int>(message.wParam);
    return true;
}

// Watches this process for message boxes, records the first one's caption and
// text, and presses its OK button.
class MessageBoxWatcher {
public:
    MessageBoxWatcher() : thread_([this] { watch(); }) {}
    ~MessageBoxWatcher() { stop(); }
    // Ends the watch; read the results after this.
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int seen() const { return seen_; }
    const std::string& caption() const { return caption_; }
    const std::string& text() const { return text_; }

private:
    static BOOL CALLBACK findBox(HWND window, LPARAM found) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::string(className) == "#32770" &&
            GetDlgItem(window, 0xFFFF)) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    void watch() {
        while (!stop_) {
            HWND box = nullptr;
            EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
            if (box) {
                char buffer[256] = {};
                if (seen_ == 0) {
                    GetWindowTextA(box, buffer, sizeof buffer);
                    caption_ = buffer;
                    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
                    text_ = buffer;
                }
                ++seen_;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                Sleep(200);
            }
            Sleep(20);
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<int> seen_{0};
    std::string caption_;
    std::string text_;
    std::thread thread_;
};

}  // namespace saver_test
