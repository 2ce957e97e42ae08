#pragma once
// Watches, from a thread of its own, for message boxes with a given caption,
// records each one and presses its OK button, so that code which shows a box
// can run inside a test.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

struct SeenMessageBox {
    std::string text;
    bool hasOwner;
    bool hasOkButton;
    bool hasCancelButton;
};

class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(const char* caption) : caption_(caption), thread_([this] { watch(); }) {}
    ~MessageBoxWatcher() { stop(); }

    // Ends the watch after a last look; returns every box seen.
    const std::vector<SeenMessageBox>& stop() {
        if (thread_.joinable()) {
            Sleep(300);  // time for a second box to show, were there one
            stopping_ = true;
            thread_.join();
        }
        return seen_;
    }

private:
    // Only this process's boxes: tests running at the same time show their own.
    HWND findOwnBox() const {
        HWND box = nullptr;
        while ((box = FindWindowExA(nullptr, box, nullptr, caption_)) != nullptr) {
            DWORD process = 0;
            GetWindowThreadProcessId(box, &process);
            if (process == GetCurrentProcessId()) return box;
        }
        return nullptr;
    }

    void watch() {
        HWND lastBox = nullptr;
        while (!stopping_) {
            HWND box = findOwnBox();
            if (box && box != lastBox && IsWindowVisible(box)) {
                char text[1024] = {};
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                seen_.push_back({text, GetWindow(box, GW_OWNER) != nullptr, GetDlgItem(box, IDOK) != nullptr,
                                 GetDlgItem(box, IDCANCEL) != nullptr});
                lastBox = box;
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
            Sleep(10);
        }
    }

    const char* caption_;
    std::atomic<bool> stopping_{false};
    std::vector<SeenMessageBox> seen_;
    std::thread thread_;
};
