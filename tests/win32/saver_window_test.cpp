// The saver window's procedure under Wine, on a saver window that the library
// makes inside a host window (as for a preview): the creation sequence's
// results, frames, input passed on from the surface, and the release at the end.
#include <windows.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "frame/frame_clock.h"
#include "saver/banner_win32.h"
#include "saver/saver_window_win32.h"
#include "saver/surface_win32.h"
#include "saverlib/saverlib_win32.h"
#include "message_box_watcher.h"
#include "saver_window_test_support.h"

namespace {

using saver_test::closePosted;
using saver_test::makeHostWindow;
using saver_test::pumpMessages;

using SaverWindowTest = saver_test::SaverInHostTest;

// GetWindowRect answers in screen pixels, and MapWindowPoints with a null source window converts
// from the screen to the client pixels of `parent`. The count of 2 makes it treat the RECT as its
// two corner points.
RECT rectIn(HWND window, HWND parent) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The borderless host has a client area of 320 x 240, so the surface must end at row 240 - 30 =
// 210, and the GL viewport must agree with it.
TEST_F(SaverWindowTest, CreationMakesTheSurfaceOverAllButTheBottom30RowsAndDrawsNothing) {
    // A saver window made before leaves its frame times behind.
    makeSaver(200, 150);
    // The first saver has to draw at least one frame, or the zero elapsed time expected of the
    // second one would prove nothing about creation resetting it.
    ASSERT_TRUE(saver_test::pumpUntil(2000, [] { return saverWindowState().elapsedSeconds > 0.0f; }));
    DestroyWindow(host);
    int code = 0;
    // Destroying the first saver queued a WM_QUIT. It is taken out here so that it can't be
    // mistaken for one from the second saver.
    saver_test::takeQuitMessage(&code);

    // The two readings bracket creation, so the start time can be checked in whole seconds without
    // knowing the exact moment.
    const std::time_t before = std::time(nullptr);
    makeSaver(320, 240);
    const std::time_t after = std::time(nullptr);

    const SaverWindowState& state = saverWindowState();
    const SurfaceHandles made = surfaceHandles();
    EXPECT_EQ(state.window, saver);
    EXPECT_NE(state.previewWatch, 0u) << "a preview watches its window";
    EXPECT_NE(state.dc, nullptr);
    ASSERT_NE(made.window, nullptr);
    EXPECT_EQ(GetParent(made.window), saver);
    const RECT surface = rectIn(made.window, saver);
    EXPECT_EQ(surface.left, 0);
    EXPECT_EQ(surface.top, 0);
    EXPECT_EQ(surface.right, 320);
    EXPECT_EQ(surface.bottom, 210);
    EXPECT_EQ(state.band.areaWidth, 320.0f);
    EXPECT_EQ(state.band.top, 220.0f);
    EXPECT_EQ(bannerView().width, 230) << "the banner is loaded";

    EXPECT_EQ(wglGetCurrentContext(), made.renderContext);
    EXPECT_EQ(wglGetCurrentDC(), made.dc);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 210);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "the fixed state is set during creation";

    EXPECT_EQ(state.frameTimer, kFrameTimerId);
    EXPECT_GE(state.startTime.seconds, static_cast<int>(before));
    EXPECT_LE(state.startTime.seconds, static_cast<int>(after));
    // makeSaver dispatches no queued messages, so no posted paint has run yet and the clock must
    // still stand at zero.
    EXPECT_EQ(state.elapsedSeconds, 0.0f) << "no frame before the first paint";
    EXPECT_EQ(state.frameTime.seconds, 0);
}

TEST_F(SaverWindowTest, PaintsFollowOneAnotherAndAdvanceTheClock) {
    makeSaver(200, 150);
    const SaverWindowState& state = saverWindowState();
    // `state` is a reference, so the condition sees each new frame's value while pumpUntil
    // dispatches the paints that produce it.
    ASSERT_TRUE(saver_test::pumpUntil(2000, [&] { return state.elapsedSeconds > 0.0f; }));
    const float first = state.elapsedSeconds;
    EXPECT_LT(first, 5.0f);
    // Exact float equality is intended: the stored value must be the very result of secondsBetween
    // for the same two times.
    EXPECT_EQ(first, secondsBetween(state.startTime, state.frameTime));
    EXPECT_TRUE(saver_test::pumpUntil(2000, [&] { return state.elapsedSeconds > first; }))
        << "frames keep coming without any input";
    // The invalid area is what makes Windows generate the next WM_PAINT, so without it the
    // animation would stop after one frame.
    EXPECT_TRUE(GetUpdateRect(surfaceHandles().window, nullptr, FALSE)) << "a frame leaves the surface invalid";
}

TEST_F(SaverWindowTest, InputOverTheSurfaceReachesDefScreenSaverProcWithTheSaverWindow) {
    makeSaver(200, 150);
    pumpMessages(50);
    closePosted(saver);
    HWND surfaceWindow = surfaceHandles().window;
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } input[] = {
        {"key press", WM_KEYDOWN, 'A', 0},
        {"left button", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)},
        {"mouse movement", WM_MOUSEMOVE, 0, MAKELPARAM(150, 100)},
    };
    // The start position is kept in screen pixels. The surface shares the saver's top left corner,
    // so the mouse row at (150, 100) lies 140 and 90 pixels away from the recorded (10, 10).
    POINT start = {10, 10};
    ClientToScreen(saver, &start);
    for (const auto& row : input) {
        SCOPED_TRACE(row.name);
        // Each row goes to the same window in both modes. The preview comes first, so a close seen
        // after the second send can only come from the full-screen case.
        saverIsFullScreen = false;
        SendMessageA(surfaceWindow, row.message, row.wParam, row.lParam);
        EXPECT_FALSE(closePosted(saver)) << "a preview ignores input";
        saverIsFullScreen = true;
        cursorAtStart = start;
        SendMessageA(surfaceWindow, row.message, row.wParam, row.lParam);
        EXPECT_TRUE(closePosted(saver)) << "full screen: the saver window is asked to close";
        EXPECT_FALSE(closePosted(surfaceWindow));
    }
    // saverIsFullScreen is still true from the last row, which is what this check of the hidden
    // cursor relies on.
    EXPECT_EQ(SendMessageA(surfaceWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(surfaceWindow),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), nullptr) << "the cursor stays hidden over the surface";
}

TEST_F(SaverWindowTest, DestroyingTheHostReleasesEverythingAndPostsQuitWithCodeZero) {
    makeSaver(200, 150);
    pumpMessages(100);
    // The handle is saved before the destruction because it is needed afterwards to ask whether
    // that window still exists.
    HWND surface = surfaceHandles().window;
    DestroyWindow(host);
    EXPECT_FALSE(IsWindow(saver));
    EXPECT_FALSE(IsWindow(surface));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // Starting from -1 shows that the 0 checked below was really read from the quit message.
    int code = -1;
    EXPECT_TRUE(saver_test::takeQuitMessage(&code));
    EXPECT_EQ(code, 0);
}

TEST_F(SaverWindowTest, ASecondSaverWindowInTheSameProcessGetsItsOwnSurface) {
    makeSaver(200, 150);
    pumpMessages(50);
    DestroyWindow(host);
    int code = -1;
    // A quit message left in the queue would make the pumpUntil at the end of this test give up
    // before the second saver's first frame.
    saver_test::takeQuitMessage(&code);

    MessageBoxWatcher watcher("Error Creating Window");
    makeSaver(180, 120);
    EXPECT_TRUE(watcher.stop().empty());
    ASSERT_TRUE(IsWindow(surfaceHandles().window));
    EXPECT_EQ(GetParent(surfaceHandles().window), saver);
    EXPECT_EQ(wglGetCurrentContext(), surfaceHandles().renderContext);
    EXPECT_TRUE(saver_test::pumpUntil(2000, [] { return saverWindowState().elapsedSeconds > 0.0f; }));
}

// The surface is 30 rows shorter than the client area but at least one row high: 31 gives 1, while
// 30, 12 and 0 would give 0, -18 and -30 and are raised to 1.
TEST_F(SaverWindowTest, AClientAreaOf30RowsOrLessGetsASurfaceOfOneRow) {
    for (const int height : {31, 30, 12, 0}) {
        SCOPED_TRACE(testing::Message() << "client height " << height);
        makeSaver(100, height);
        ASSERT_TRUE(IsWindow(surfaceHandles().window));
        RECT client = {};
        GetClientRect(surfaceHandles().window, &client);
        EXPECT_EQ(client.right, 100);
        EXPECT_EQ(client.bottom, 1);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[3], 1);
        GLfloat projection[16] = {};
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // An infinite or NaN element would reveal a projection computed from a degenerate height.
        for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(projection[i])) << "projection element " << i;
        pumpMessages(50);
        EXPECT_TRUE(IsWindow(saver)) << "frames draw without harm";
        DestroyWindow(host);
        int code = 0;
        // pumpMessages returns at once when it meets a quit message, so one left here would keep
        // the next height from drawing its frames.
        saver_test::takeQuitMessage(&code);
    }
}

}  // namespace
