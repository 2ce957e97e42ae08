// The saver's modes declare the process DPI-aware before making a window; the
// dialog's modes leave it to the system's scaling. Wine reports every process as
// aware, so the declaration is recorded in place of the system call.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "saver_window_test_support.h"
#include "saverlib/dpi_awareness_win32.h"
#include "saverlib/saverlib_win32.h"

namespace {

int declarations = 0;
HWND previewHost = nullptr;
bool previewExistedAtDeclaration = false;

bool recordDeclaration() {
    ++declarations;
    if (previewHost && FindWindowExA(previewHost, nullptr, kSaverWindowClass, nullptr)) {
        previewExistedAtDeclaration = true;
    }
    return true;
}

BOOL CALLBACK cancelDialogIn(HWND window, LPARAM) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

void CALLBACK cancelDialog(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), cancelDialogIn, 0);
}


class DpiAwarenessTest : public testing::Test {
protected:
    void SetUp() override {
        declarations = 0;
        previewHost = nullptr;
        previewExistedAtDeclaration = false;
        dpiAwarenessDeclaration = recordDeclaration;
    }
    void TearDown() override { dpiAwarenessDeclaration = declareProcessDpiAware; }
    int run(const std::string& arguments) { return runScreenSaver(GetModuleHandleA(nullptr), arguments.c_str()); }
};

TEST_F(DpiAwarenessTest, FullScreenDeclares) {
    // A saver already running makes "/s" exit at once, after the declaration.
    HWND running = saver_test::makeRunningSaverStandIn();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(run("/s"), 0);
    DestroyWindow(running);
    EXPECT_EQ(declarations, 1);
}

TEST_F(DpiAwarenessTest, PreviewDeclaresBeforeItsWindow) {
    previewHost = saver_test::makeHostWindow(80, 60);
    // Frames keep the queue busy with paints, which come before any timer: the
    // host is closed from another thread with a posted message instead.
    // It closes the host once the preview's window stands in it (or after 10 s).
    std::thread closer([] {
        for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(10)) {
            if (GetWindow(previewHost, GW_CHILD)) break;
        }
        PostMessageA(previewHost, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(run("/p " + std::to_string(reinterpret_cast<UINT_PTR>(previewHost))), 0);
    closer.join();
    EXPECT_EQ(declarations, 1);
    EXPECT_FALSE(previewExistedAtDeclaration);
    EXPECT_FALSE(IsWindow(previewHost)) << "the preview ran until its host closed";
}

TEST_F(DpiAwarenessTest, DialogAndOtherModesDoNotDeclare) {
    for (const char* arguments : {"", "/c", "/c:123", "/a", "/x"}) {
        SCOPED_TRACE(testing::Message() << "arguments \"" << arguments << "\"");
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, cancelDialog);
        run(arguments);
        KillTimer(nullptr, timer);
        EXPECT_EQ(declarations, 0);
    }
}

TEST(DpiAwareness, TheSystemCallIsFoundAndTaken) {
    EXPECT_TRUE(declareProcessDpiAware()) << "user32's SetProcessDPIAware, which Wine and Vista on offer";
}

}  // namespace
