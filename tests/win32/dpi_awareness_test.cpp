// The saver's modes declare the process DPI-aware before making a window, full
// screen per monitor; the dialog's modes leave it to the system's scaling. Wine
// reports every process as aware, so the declaration is recorded in place of
// the system call, and which call the declaration takes is seen through a
// lookup that offers the system's calls or not, as each Windows version does.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "saver_window_test_support.h"
#include "saverlib/dpi_awareness_win32.h"
#include "saverlib/saverlib_win32.h"

namespace {

int declarations = 0;
bool declaredPerMonitor = false;
HWND previewHost = nullptr;
bool previewExistedAtDeclaration = false;

void recordDeclaration(bool perMonitor) {
    ++declarations;
    declaredPerMonitor = perMonitor;
    if (previewHost && FindWindowExA(previewHost, nullptr, kSaverWindowClass, nullptr)) {
        previewExistedAtDeclaration = true;
    }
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
        declaredPerMonitor = false;
        previewHost = nullptr;
        previewExistedAtDeclaration = false;
        dpiAwarenessDeclaration = recordDeclaration;
    }
    void TearDown() override { dpiAwarenessDeclaration = declareSaverDpiAwareness; }
    int run(const std::string& arguments) { return runScreenSaver(GetModuleHandleA(nullptr), arguments.c_str()); }
};

TEST_F(DpiAwarenessTest, FullScreenDeclares) {
    // A saver already running makes "/s" exit at once, after the declaration.
    HWND running = saver_test::makeRunningSaverStandIn();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(run("/s"), 0);
    DestroyWindow(running);
    EXPECT_EQ(declarations, 1);
    EXPECT_TRUE(declaredPerMonitor) << "full screen, every monitor draws at its own DPI";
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
    EXPECT_FALSE(declaredPerMonitor) << "a preview keeps the system DPI of the window that holds it";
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

// What a Windows version offers: which of the calls exist and what each answers.
struct OfferedCalls {
    bool context;           // SetProcessDpiAwarenessContext (10)
    int contextsTaken;      // how many of its arguments it takes: 2 (1703 on), 1 (1607: version 1 only), 0
    bool shcore;            // SetProcessDpiAwareness (8.1)
    HRESULT shcoreAnswer;
    bool systemAware;       // SetProcessDPIAware (Vista)
};
OfferedCalls offered = {};
std::string callsMade;

BOOL WINAPI fakeSetContext(HANDLE context) {
    const INT_PTR value = reinterpret_cast<INT_PTR>(context);
    callsMade += "context(" + std::to_string(value) + ") ";
    return (value == -4 && offered.contextsTaken >= 2) || (value == -3 && offered.contextsTaken >= 1);
}
HRESULT WINAPI fakeSetAwareness(int awareness) {
    callsMade += "shcore(" + std::to_string(awareness) + ") ";
    return offered.shcoreAnswer;
}
BOOL WINAPI fakeSetAware() {
    callsMade += "system ";
    return TRUE;
}

void* offeredFunction(const char* dll, const char* name) {
    const std::string wanted = std::string(dll) + "!" + name;
    if (offered.context && wanted == "user32.dll!SetProcessDpiAwarenessContext")
        return reinterpret_cast<void*>(fakeSetContext);
    if (offered.shcore && wanted == "shcore.dll!SetProcessDpiAwareness") return reinterpret_cast<void*>(fakeSetAwareness);
    if (offered.systemAware && wanted == "user32.dll!SetProcessDPIAware") return reinterpret_cast<void*>(fakeSetAware);
    return nullptr;
}

TEST(DpiAwareness, FullScreenTakesTheNewestCallTheSystemHasAndFallsBackWhenItIsMissing) {
    const struct {
        const char* system;
        OfferedCalls calls;
        DpiAwareness expected;
        const char* callsMade;
    } rows[] = {
        {"Windows 10 1703 and later", {true, 2, true, S_OK, true}, DpiAwareness::PerMonitor, "context(-4) "},
        {"Windows 10 1607", {true, 1, true, S_OK, true}, DpiAwareness::PerMonitor, "context(-4) context(-3) "},
        {"Windows 8.1", {false, 0, true, S_OK, true}, DpiAwareness::PerMonitor, "shcore(2) "},
        {"awareness already set elsewhere", {false, 0, true, E_ACCESSDENIED, true}, DpiAwareness::System,
         "shcore(2) system "},
        {"Vista to 8", {false, 0, false, S_OK, true}, DpiAwareness::System, "system "},
        {"XP", {false, 0, false, S_OK, false}, DpiAwareness::Unaware, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.system);
        offered = row.calls;
        callsMade.clear();
        EXPECT_EQ(declarePerMonitorDpiAware(offeredFunction), row.expected);
        EXPECT_EQ(callsMade, row.callsMade);
        callsMade.clear();
        EXPECT_EQ(declareProcessDpiAware(offeredFunction), row.calls.systemAware) << "the preview's declaration";
        EXPECT_EQ(callsMade, row.calls.systemAware ? "system " : "");
    }
}

TEST(DpiAwareness, TheSystemsLookupFindsLoadedAndUnloadedDllsAndNothingThatIsMissing) {
    EXPECT_NE(systemDpiFunction("user32.dll", "SetProcessDPIAware"), nullptr);
    EXPECT_EQ(systemDpiFunction("user32.dll", "NoSuchFunctionAnywhere"), nullptr);
    EXPECT_EQ(systemDpiFunction("no-such-library.dll", "SetProcessDpiAwareness"), nullptr);
}

}  // namespace
