// The screen saver library layer under Wine: DefScreenSaverProc's handling of
// input, the saver window class and window, the system commands a full-screen
// saver refuses, and the modes that runScreenSaver starts.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "resources/resource_ids.h"
#include "saver/surface_win32.h"
#include "saverlib/saverlib_win32.h"
#include "saver_window_test_support.h"

namespace {

using saver_test::closePosted;
using saver_test::makeHostWindow;
using saver_test::pumpMessages;

// One message to hand to DefScreenSaverProc together with the answer a full-screen saver owes it.
// The full-screen test and the preview test walk the same table, but only the former reads
// `closes`; a preview must not post a close for any row.
struct InputCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    // `send` uses these only for the message kinds its condition lists; for other rows lParam is 0
    // and both values are ignored.
    int x, y;  // cursor in the window's client pixels, for mouse messages
    bool closes;
};

// The window stands at (20, 20) on the screen and the cursor was recorded at
// client (50, 50), so the tolerance reaches client 50 +- kMouseMoveTolerance.
const InputCase kFullScreenInput[] = {
    {"key press", WM_KEYDOWN, 'A', 0, 0, true},
    {"system key press", WM_SYSKEYDOWN, 'A', 0, 0, true},
    {"left button", WM_LBUTTONDOWN, MK_LBUTTON, 50, 50, true},
    {"right button", WM_RBUTTONDOWN, MK_RBUTTON, 50, 50, true},
    {"middle button", WM_MBUTTONDOWN, MK_MBUTTON, 50, 50, true},
    {"application deactivated", WM_ACTIVATEAPP, FALSE, 0, 0, true},
    {"move beyond the tolerance to the right", WM_MOUSEMOVE, 0, 50 + kMouseMoveTolerance + 1, 50, true},
    {"move beyond the tolerance upwards", WM_MOUSEMOVE, 0, 50, 50 - kMouseMoveTolerance - 1, true},
    {"move far away", WM_MOUSEMOVE, 0, 300, 200, true},
    {"move within the tolerance", WM_MOUSEMOVE, 0, 50 + kMouseMoveTolerance, 50 - kMouseMoveTolerance, false},
    {"no move at all", WM_MOUSEMOVE, 0, 50, 50, false},
    {"application activated", WM_ACTIVATEAPP, TRUE, 0, 0, false},
    {"key release", WM_KEYUP, 'A', 0, 0, false},
    {"left button release", WM_LBUTTONUP, 0, 50, 50, false},
    {"timer", WM_TIMER, 7, 0, 0, false},
    {"paint", WM_PAINT, 0, 0, 0, false},
};

// Calls DefScreenSaverProc directly on a plain host window whose own procedure is not the saver's,
// so no banner, surface or frame timer interferes. The tests switch modes through the global
// `saverIsFullScreen`.
class DefScreenSaverProcTest : public testing::Test {
protected:
    void SetUp() override {
        window = makeHostWindow(400, 300);
        ASSERT_NE(window, nullptr);
        POINT start = {50, 50};
        ClientToScreen(window, &start);
        // Kept in screen coordinates, while mouse messages carry client ones. The popup has no
        // border, so client (50, 50) of a window at (20, 20) is recorded as (70, 70).
        cursorAtStart = start;
        pumpMessages(50);
        // Discards a close left over from start-up, which would otherwise be counted against the
        // first row of the table.
        closePosted(window);
    }
    void TearDown() override {
        // In the test that closes the window the handle is already dead here, and this call then
        // merely fails.
        DestroyWindow(window);
        saverIsFullScreen = false;
    }
    // Builds lParam as the system would, x in the low word and y in the high word: (50, 50)
    // becomes 0x00320032. A new mouse row with another message must be added to this condition, or
    // its position is dropped.
    void send(const InputCase& row) {
        const LPARAM lParam = (row.message == WM_MOUSEMOVE || row.message == WM_LBUTTONDOWN ||
                               row.message == WM_RBUTTONDOWN || row.message == WM_MBUTTONDOWN ||
                               row.message == WM_LBUTTONUP)
                                  ? MAKELPARAM(row.x, row.y)
                                  : 0;
        DefScreenSaverProc(window, row.message, row.wParam, lParam);
    }
    HWND window = nullptr;
};

TEST_F(DefScreenSaverProcTest, FullScreenInputPostsCloseToTheGivenWindow) {
    saverIsFullScreen = true;
    for (const InputCase& row : kFullScreenInput) {
        SCOPED_TRACE(row.name);
        send(row);
        // Takes the close out of the queue before anything dispatches it. Pumping messages here
        // instead would let the host's default processing destroy the window, and the remaining
        // rows would run on a dead handle. Draining also keeps one row's close from counting for
        // the next.
        EXPECT_EQ(closePosted(window), row.closes);
    }
}

TEST_F(DefScreenSaverProcTest, PreviewPassesEverythingStraightOn) {
    saverIsFullScreen = false;
    for (const InputCase& row : kFullScreenInput) {
        SCOPED_TRACE(row.name);
        send(row);
        EXPECT_FALSE(closePosted(window));
    }
    // In a preview the cursor is not the saver's business, so the result has to equal that of the
    // default procedure for the same arguments.
    EXPECT_EQ(DefScreenSaverProc(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              DefWindowProcA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

TEST_F(DefScreenSaverProcTest, FullScreenHidesTheCursorAndReportsSetCursorHandled) {
    saverIsFullScreen = true;
    // A visible cursor is set first, here and again before WM_SHOWWINDOW, so that a null cursor
    // afterwards proves that the message just handled removed it.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(DefScreenSaverProc(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), nullptr);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    DefScreenSaverProc(window, WM_SHOWWINDOW, TRUE, 0);
    EXPECT_EQ(GetCursor(), nullptr) << "showing the window hides the cursor";
}

TEST_F(DefScreenSaverProcTest, DefaultProcessingOfCloseDestroysTheWindow) {
    saverIsFullScreen = true;
    DefScreenSaverProc(window, WM_CLOSE, 0, 0);
    // No pumping is needed: the window is destroyed within the call. This is the second half of
    // closing on input, which only posts WM_CLOSE.
    EXPECT_FALSE(IsWindow(window));
}

TEST(SaverClass, PaintsBlackAndHasNoCursor) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(registerSaverClass(instance));
    // RegisterClassA itself fails for a name that already exists, so the function has to treat
    // that case as success. Other tests in the process register the class too, in whatever order
    // they run.
    EXPECT_TRUE(registerSaverClass(instance)) << "registering again in the same process succeeds";
    WNDCLASSA windowClass = {};
    ASSERT_TRUE(GetClassInfoA(instance, kSaverWindowClass, &windowClass));
    EXPECT_EQ(windowClass.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(windowClass.hCursor, nullptr);
}

// Works on a real saver window made by the library. The inherited TearDown destroys the host and
// the saver with it, removes the quit message this posts and resets the mode, so that none of it
// leaks into the next test.
class LibrarySaverWindowTest : public saver_test::SaverInHostTest {
protected:
    void SetUp() override {
        makeSaver(200, 150);
        // The surface is invalid again after each frame, so the queue does not go idle and this
        // normally runs for the full 50 ms.
        pumpMessages(50);
    }
};

TEST_F(LibrarySaverWindowTest, PreviewIsAVisibleChildFillingTheHostsClientArea) {
    EXPECT_FALSE(saverIsFullScreen);
    EXPECT_EQ(GetParent(saver), host);
    EXPECT_TRUE(IsWindowVisible(saver));
    EXPECT_TRUE(GetWindowLongA(saver, GWL_STYLE) & WS_CHILD);
    RECT client = {};
    GetClientRect(saver, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
    char className[64] = {};
    GetClassNameA(saver, className, sizeof className);
    EXPECT_STREQ(className, kSaverWindowClass);
    char title[64] = {};
    GetWindowTextA(saver, title, sizeof title);
    EXPECT_STREQ(title, "Screen Saver");
}

TEST_F(LibrarySaverWindowTest, FullScreenSaverRefusesTheSystemsScreenSaveAndCloseCommands) {
    // The window was created as a preview child; only the flag that its procedure consults is
    // changed.
    saverIsFullScreen = true;
    SendMessageA(saver, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    SendMessageA(saver, WM_SYSCOMMAND, SC_CLOSE, 0);
    // A close posted by mistake would be dispatched here and destroy the window, which the next
    // check would show.
    pumpMessages(50);
    EXPECT_TRUE(IsWindow(saver));
    EXPECT_FALSE(closePosted(saver));
}

TEST_F(LibrarySaverWindowTest, PreviewAcceptsTheSystemsCloseCommand) {
    // Sent rather than posted, so the close has run to its end when the call returns.
    SendMessageA(saver, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(saver));
}

TEST(RunScreenSaver, RefusedCommandLinesExitMinusOne) {
    // Yields a well-formed handle value that no longer names a window, as when a preview's host
    // closes before the saver starts.
    HWND gone = makeHostWindow(10, 10);
    DestroyWindow(gone);
    const std::string goneHandle = "/p " + std::to_string(reinterpret_cast<UINT_PTR>(gone));
    const std::string desktop = std::to_string(reinterpret_cast<UINT_PTR>(GetDesktopWindow()));
    const std::string desktopPreview = "/p " + desktop;
    const std::string desktopList = "/l " + desktop;
    // Covers unknown letters, a missing or non-numeric handle, a number above the 32-bit maximum
    // of 4294967295, a negative one, zero, a dead window and the desktop. The list holds bare
    // pointers, so the strings behind them must be named variables that outlive the loop.
    for (const char* arguments : {"/x", "/X", "/9", "/a", "/A 12", "/p", "/p abc", "/p 99999999999", "/p -5",
                                  "/p 0", goneHandle.c_str(), desktopPreview.c_str(), desktopList.c_str()}) {
        SCOPED_TRACE(testing::Message() << "arguments \"" << arguments << "\"");
        EXPECT_EQ(runScreenSaver(GetModuleHandleA(nullptr), arguments), -1);
    }
}

TEST(RunScreenSaver, FullScreenWithASaverAlreadyRunningExitsZeroAtOnce) {
    // Hidden and untitled, so the exit with 0 shows that a running saver is recognised by its
    // window class.
    HWND running = saver_test::makeRunningSaverStandIn();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(runScreenSaver(GetModuleHandleA(nullptr), "/s"), 0);
    EXPECT_EQ(FindWindowExA(nullptr, running, kSaverWindowClass, nullptr), nullptr) << "no second saver window was made";
    DestroyWindow(running);
}

// Another program's window titled as the saver's, even a hidden one, is no saver:
// "/s" shows its own window, which runs until it is closed.
TEST(RunScreenSaver, FullScreenStartsBesideAnotherProgramsWindowOfTheSaversTitle) {
    HWND decoy = CreateWindowExA(0, "STATIC", kSaverWindowTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(decoy, nullptr);
    HWND shown = nullptr;
    // Taken before the thread starts, because inside the lambda the same call would return the
    // closer's own id.
    const DWORD mainThread = GetCurrentThreadId();
    // runScreenSaver keeps this thread in its message loop, so the window has to be closed from
    // another one. `shown` is written there and read here only after join, which makes a lock
    // unnecessary.
    std::thread closer([&shown, mainThread] {
        for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(10)) {
            HWND saver = FindWindowA(kSaverWindowClass, nullptr);
            if (saver && IsWindowVisible(saver)) {
                shown = saver;
                break;
            }
        }
        if (shown) {
            // Posted because a thread cannot destroy a window that belongs to another thread.
            PostMessageA(shown, WM_CLOSE, 0, 0);
        } else {
            // If no window appears within 10 s, the quit message ends the loop on the main thread,
            // so the test fails instead of hanging.
            PostThreadMessageA(mainThread, WM_QUIT, 1, 0);
        }
    });
    EXPECT_EQ(runScreenSaver(GetModuleHandleA(nullptr), "/s"), 0);
    closer.join();
    EXPECT_NE(shown, nullptr) << "the saver showed its window";
    EXPECT_FALSE(IsWindow(shown));
    DestroyWindow(decoy);
}

TEST(RunScreenSaver, PreviewRunsInsideTheGivenWindowUntilItIsDestroyed) {
    HWND host = makeHostWindow(152, 112);
    RECT previewArea = {};
    HWND surface = nullptr;
    // Frames keep the queue busy with paints, which come before any timer: the
    // host is closed from another thread with a posted message instead, once
    // the saver window stands visible in it (or after 10 s).
    std::thread closer([&] {
        HWND saver = nullptr;
        for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(10)) {
            saver = FindWindowExA(host, nullptr, kSaverWindowClass, nullptr);
            if (saver && IsWindowVisible(saver)) break;
        }
        // The size and the surface's handle must be taken before the host is closed, since both
        // windows die with it.
        if (saver) GetClientRect(saver, &previewArea);
        surface = FindWindowExA(saver, nullptr, kSurfaceClassName, nullptr);
        // Sent on after a timeout as well, so that the run ends either way. The host's default
        // processing destroys it together with the saver and surface inside.
        PostMessageA(host, WM_CLOSE, 0, 0);
    });
    const std::string arguments = "/p " + std::to_string(reinterpret_cast<UINT_PTR>(host));
    EXPECT_EQ(runScreenSaver(GetModuleHandleA(nullptr), arguments.c_str()), 0);
    closer.join();
    EXPECT_EQ(previewArea.right, 152);
    EXPECT_EQ(previewArea.bottom, 112);
    EXPECT_FALSE(IsWindow(host));
    EXPECT_NE(surface, nullptr);
    EXPECT_FALSE(IsWindow(surface));
}

// A timer callback has no parameter for user data, so cancelDialog leaves its measurements in
// these globals for the tests to read.
int dialogWidth = 0;
int dialogHeight = 0;
// Starts as a value that is neither null nor a real window: a dialog without an owner reports
// null, which must differ from a callback that never ran.
HWND dialogOwner = reinterpret_cast<HWND>(-1);

// Stores the first visible dialog of the thread through `found` and stops the enumeration;
// "#32770" is the system's class name for dialogs. With no match the caller's null stays.
BOOL CALLBACK findDialog(HWND window, LPARAM found) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && std::string(className) == "#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs inside the dialog's own modal loop, which dispatches the thread's timers while
// runScreenSaver is blocked. Until the dialog is visible it returns with the timer alive and tries
// again 100 ms later.
void CALLBACK cancelDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    // Stopped before the cancel is posted, so the dialog is measured and cancelled only once.
    KillTimer(nullptr, timer);
    RECT rect = {};
    GetWindowRect(dialog, &rect);
    dialogWidth = rect.right - rect.left;
    dialogHeight = rect.bottom - rect.top;
    // For an owned top-level window GetParent returns the owner, and null if there is none.
    dialogOwner = GetParent(dialog);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST(RunScreenSaver, NoArgumentsRunDialog2003WithoutOwnerAndExitWithItsResult) {
    SetTimer(nullptr, 0, 100, cancelDialog);
    EXPECT_EQ(runScreenSaver(GetModuleHandleA(nullptr), ""), 1);
    // 333 x 181 dialog units of 8-point "MS Sans Serif".
    EXPECT_EQ(dialogWidth, 500);
    // Horizontal units are quarters and vertical units eighths of the font's base size, 6 x 13
    // pixels here: 333 * 6 / 4 = 499.5, rounded to 500, and 181 * 13 / 8 = 294.125, rounded to
    // 294. The outer rectangle is compared, so a frame or caption added to the template would
    // change both numbers.
    EXPECT_EQ(dialogHeight, 294);
    EXPECT_EQ(dialogOwner, nullptr);
}

// Runs alone (see CMakeLists.txt): the dialog's owner is whichever window is
// in the foreground, which another test could change or destroy meanwhile.
TEST(RunScreenSaver, ConfigureRunsDialog2003OwnedByTheForegroundWindow) {
    HWND foreground = CreateWindowExA(0, "STATIC", "Display Properties", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(foreground, nullptr);
    SetForegroundWindow(foreground);
    // Windows may refuse a change of foreground window; without this check such a refusal would
    // look like a wrong dialog owner.
    ASSERT_EQ(GetForegroundWindow(), foreground);
    // Must be set before the run, which does not return until the dialog has been cancelled.
    SetTimer(nullptr, 0, 100, cancelDialog);
    EXPECT_EQ(runScreenSaver(GetModuleHandleA(nullptr), "/c:456"), 1);
    EXPECT_EQ(dialogWidth, 500);
    EXPECT_EQ(dialogHeight, 294);
    EXPECT_EQ(dialogOwner, foreground) << "the handle after /c: is not what owns the dialog";
    DestroyWindow(foreground);
}

}  // namespace
