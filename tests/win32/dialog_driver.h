#pragma once
// Runs the real configuration dialog (template 2003 of this executable, with
// the program's dialog procedure) modally on the test's thread, and drives it
// from a thread timer that the dialog's own message loop dispatches: each step
// runs on a tick until it reports that it is done.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "resources/resource_ids.h"
#include "saverlib/saverlib_win32.h"

using DialogStep = std::function<bool(HWND dialog)>;

namespace dialog_driver {

struct Script {
    std::vector<DialogStep> steps;
    size_t next = 0;
    HWND dialog = nullptr;
    DWORD deadline = 0;
    DWORD shownAt = 0;
    bool busy = false;  // a step may run a nested message loop (a message box)
};

inline Script*& activeScript() {
    static Script* script = nullptr;
    return script;
}

inline BOOL CALLBACK findDialog(HWND window, LPARAM found) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0 && GetWindowLongPtrA(window, DWLP_DLGPROC) != 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

inline VOID CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    Script* script = activeScript();
    if (!script || script->busy) return;
    if (!script->dialog) EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&script->dialog));
    if (!script->dialog || !IsWindow(script->dialog)) return;
    if (GetTickCount() > script->deadline) {
        ADD_FAILURE() << "the dialog script timed out at step " << script->next;
        EndDialog(script->dialog, -77);
        return;
    }
    if (script->next >= script->steps.size()) return;
    script->busy = true;
    if (script->steps[script->next](script->dialog)) ++script->next;
    script->busy = false;
}

}  // namespace dialog_driver

// Runs the dialog through the steps; returns the dialog's result.
inline INT_PTR runDialog(std::vector<DialogStep> steps) {
    dialog_driver::Script script;
    script.steps = std::move(steps);
    script.deadline = GetTickCount() + 15000;
    dialog_driver::activeScript() = &script;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, dialog_driver::tick);
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONFIGURE), nullptr,
                                           ScreenSaverConfigureDialog, 0);
    KillTimer(nullptr, timer);
    dialog_driver::activeScript() = nullptr;
    EXPECT_EQ(script.next, script.steps.size()) << "the dialog ended before its script did";
    return result;
}

// Waits until the dialog is shown and painted: visible, with nothing left to paint.
inline DialogStep waitUntilShown() {
    return [](HWND dialog) { return IsWindowVisible(dialog) && !GetUpdateRect(dialog, nullptr, FALSE); };
}

inline void clickAt(HWND dialog, int x, int y) {
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

inline DialogStep click(int x, int y) {
    return [x, y](HWND dialog) {
        clickAt(dialog, x, y);
        return true;
    };
}

inline DialogStep post(UINT message, WPARAM wParam, LPARAM lParam) {
    return [=](HWND dialog) {
        PostMessageA(dialog, message, wParam, lParam);
        return true;
    };
}

inline DialogStep check(std::function<void(HWND)> body) {
    return [body](HWND dialog) {
        body(dialog);
        return true;
    };
}
