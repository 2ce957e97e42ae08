// The covers over the monitors beside the primary: black, cursorless, top-most,
// owned by the saver window and gone with it; input over a cover closes the
// saver as input over the saver does, with the movement tolerance measured from
// the cursor's start on whichever monitor it was.
#include <windows.h>
#include <gtest/gtest.h>

#include "closing_input.h"
#include "pixels.h"
#include "saver_window_test_support.h"
#include "saverlib/monitor_covers_win32.h"
#include "saverlib/saverlib_win32.h"

namespace {

using saver_test::closePosted;
using saver_test::makeHostWindow;
using saver_test::pumpMessages;

// The saver stand-in lies at (20, 20); one cover to its right on the screen,
// one to its left at negative coordinates, as a second monitor can be.
const RECT kRightOfSaver = {600, 100, 800, 250};
const RECT kLeftOfSaver = {-300, 100, -100, 250};

class MonitorCoverTest : public testing::TestWithParam<RECT> {
protected:
    void SetUp() override {
        saver = makeHostWindow(400, 300);
        ASSERT_NE(saver, nullptr);
        saverIsFullScreen = true;
        cover = coverMonitor(GetModuleHandleA(nullptr), saver, GetParam());
        ASSERT_NE(cover, nullptr);
        pumpMessages(50);
        closePosted(saver);
        closePosted(cover);
    }
    void TearDown() override {
        if (IsWindow(saver)) DestroyWindow(saver);
        saverIsFullScreen = false;
    }
    HWND saver = nullptr;
    HWND cover = nullptr;
};

TEST_P(MonitorCoverTest, IsATopMostCursorlessBlackPopUpOverTheAreaOwnedByTheSaver) {
    RECT rect = {};
    GetWindowRect(cover, &rect);
    EXPECT_TRUE(EqualRect(&rect, &GetParam()));
    EXPECT_TRUE(IsWindowVisible(cover));
    EXPECT_TRUE(GetWindowLongA(cover, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(cover, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(GetWindow(cover, GW_OWNER), saver);
    EXPECT_NE(GetForegroundWindow(), cover) << "a cover never takes the activation";
    WNDCLASSA windowClass = {};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), kMonitorCoverClass, &windowClass));
    EXPECT_EQ(windowClass.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(windowClass.hCursor, nullptr);

    HDC coverDC = GetDC(cover);
    const Image painted = captureDC(coverDC, 0, 0, 200, 150);
    ReleaseDC(cover, coverDC);
    int notBlack = 0;
    for (std::uint32_t pixel : painted.pixels) notBlack += pixel != 0;
    EXPECT_EQ(notBlack, 0);

    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(SendMessageA(cover, WM_SETCURSOR, reinterpret_cast<WPARAM>(cover), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_P(MonitorCoverTest, InputOverTheCoverClosesTheSaver) {
    cursorAtStart = {GetParam().left + 50, GetParam().top + 50};
    for (const ClosingInput& row : kClosingInput) {
        SCOPED_TRACE(row.name);
        SendMessageA(cover, row.message, row.wParam, MAKELPARAM(row.x, row.y));
        EXPECT_EQ(closePosted(saver), row.closes);
        EXPECT_FALSE(closePosted(cover)) << "the close goes to the saver, not to the cover";
    }
}

// The foreground window above a cover going away (another program's, or a
// saver's in another process) must not leave the activation on the cover: Wine
// hands it to the next window down whatever its style. Runs alone (see
// CMakeLists.txt): it takes the foreground.
TEST_P(MonitorCoverTest, NeverKeepsTheActivationWhenTheForegroundWindowAboveItGoes) {
    HWND above = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "Another Program", WS_POPUP | WS_VISIBLE, GetParam().left,
                                 GetParam().top, 50, 50, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(above, nullptr);
    SetForegroundWindow(above);
    pumpMessages(50);
    ASSERT_EQ(GetForegroundWindow(), above);
    DestroyWindow(above);
    pumpMessages(50);
    EXPECT_NE(GetForegroundWindow(), cover);
    EXPECT_NE(GetActiveWindow(), cover);
    EXPECT_TRUE(IsWindowVisible(cover));
}

TEST_P(MonitorCoverTest, GoesWithTheSaverWindow) {
    DestroyWindow(saver);
    EXPECT_FALSE(IsWindow(cover));
}

INSTANTIATE_TEST_SUITE_P(Areas, MonitorCoverTest, testing::Values(kRightOfSaver, kLeftOfSaver));

}  // namespace
