// The monitors beside the primary: each listed area gets a cover with a tube
// surface of its own over all but its bottom 30 rows and the banner in that
// band; input over the surface closes the saver; a surface that cannot be made
// leaves the black cover and no message; monitors that go take their windows
// and contexts with them. A host window plays the full-screen saver window,
// and the areas are made up, on the test display's one monitor.
#include <windows.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "closing_input.h"
#include "import_patch.h"
#include "message_box_watcher.h"
#include "pixels.h"
#include "saver/banner_win32.h"
#include "saver/monitor_tubes_win32.h"
#include "saver_window_test_support.h"
#include "saverlib/monitor_covers_win32.h"
#include "saverlib/saverlib_win32.h"

namespace {

using saver_test::closePosted;
using saver_test::makeHostWindow;
using saver_test::pumpMessages;

// The same six values the configuration dialog opens with when nothing is stored.
constexpr SliderValues kSliders = {150, 150, 150, 75, 75, 75};
// The two areas differ in both width and height and do not overlap, so a size or position taken
// from the wrong monitor shows up in the checks.
const RECT kWide = {500, 60, 900, 360};    // 400 x 300
const RECT kTall = {100, 200, 340, 700};   // 240 x 500

// A primary frame this long leaves time to paint every monitor.
constexpr double kLongFrame = 1.0;

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Counted from the system's own window lists by class name, not from the program's slots, so a
// window left behind after its slot was emptied is still noticed.
struct ThreadWindows {
    int covers = 0;
    int surfaces = 0;
};
// Declared ahead because countWindow passes it to EnumChildWindows.
BOOL CALLBACK countChild(HWND window, LPARAM data);
// `data` carries the ThreadWindows pointer through both enumerations. Surfaces are looked for only
// beneath a cover, so one with any other parent is not counted.
BOOL CALLBACK countWindow(HWND window, LPARAM data) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    auto& counted = *reinterpret_cast<ThreadWindows*>(data);
    if (lstrcmpA(className, kMonitorCoverClass) == 0) {
        ++counted.covers;
        EnumChildWindows(window, countChild, data);
    }
    // TRUE keeps the enumeration going; FALSE would end it at the first window.
    return TRUE;
}
BOOL CALLBACK countChild(HWND window, LPARAM data) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, kMonitorSurfaceClass) == 0) ++reinterpret_cast<ThreadWindows*>(data)->surfaces;
    return TRUE;
}
ThreadWindows threadWindows() {
    ThreadWindows counted;
    // This visits the thread's top-level windows only, which is why the surfaces, being children,
    // need the nested enumeration. Windows of tests running in other processes stay out of the
    // count.
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&counted));
    return counted;
}

// The open slots, in slot order.
std::vector<const OtherMonitor*> openMonitors() {
    std::vector<const OtherMonitor*> open;
    for (int slot = 0; slot < kMaxOtherMonitors; ++slot) {
        // A set cover is what makes a slot open: a monitor whose surface failed is still listed,
        // with its surface members null.
        if (otherMonitor(slot).cover) open.push_back(&otherMonitor(slot));
    }
    return open;
}
// Matches all four edges exactly and returns null when no open slot has that area. The pointer is
// to the program's own slot, so what it shows can change with the next call that follows or closes
// monitors.
const OtherMonitor* monitorAt(const RECT& area) {
    for (const OtherMonitor* monitor : openMonitors()) {
        if (EqualRect(&monitor->area, &area)) return monitor;
    }
    return nullptr;
}

// Pixels of the monitor's tube that are not black in the frame it swapped last.
// Wine keeps a child window's picture off screen, where its front buffer reads
// back empty, while the back buffer still holds the frame just swapped.
int litTubePixels(const OtherMonitor& monitor) {
    // The surface stops 30 rows above the monitor's bottom: for kWide that is 400 x 270 pixels, or
    // 324000 bytes of RGB.
    const int w = width(monitor.area), h = height(monitor.area) - 30;
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    // The monitor's context has to be current for the reads below. It is let go again afterwards,
    // as the test thread has no context of its own to restore.
    wglMakeCurrent(monitor.surface.dc, monitor.surface.renderContext);
    glReadBuffer(GL_BACK);
    // The buffer has no padding between rows. With OpenGL's default alignment of 4, a width such
    // as 241 would take 724 bytes a row instead of 723 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    wglMakeCurrent(nullptr, nullptr);
    int lit = 0;
    // The three channels are ORed, so a pixel counts once however many of them are lit.
    for (size_t i = 0; i < rgb.size(); i += 3) lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
    return lit;
}

class MonitorTubesTest : public testing::Test {
protected:
    void SetUp() override {
        saver = makeHostWindow(200, 150);
        ASSERT_NE(saver, nullptr);
        saverDC = GetDC(saver);
        loadBanner(saverDC, GetModuleHandleA(nullptr));
        saverIsFullScreen = true;
        // followOtherMonitors is given areas only, so this call is where the saver window, the
        // start time and the sliders are handed over. It has to come before any follow().
        openOtherMonitors(saver, TimeStamp{1700000000, 250000}, kSliders);  // the test display's one monitor: none to open
        ASSERT_TRUE(openMonitors().empty());
    }
    // The monitors go first, while the banner and the saver window they use still exist. The
    // IsWindow check is for the test that destroys the saver itself.
    void TearDown() override {
        closeOtherMonitors();
        releaseBanner();
        ReleaseDC(saver, saverDC);
        if (IsWindow(saver)) DestroyWindow(saver);
        saverIsFullScreen = false;
        pumpMessages(50);
    }
    // `areas` is the whole set of monitors wanted, not an addition: an open one that is missing
    // from it is closed.
    void follow(std::initializer_list<RECT> areas) {
        const std::vector<RECT> list(areas);
        followOtherMonitors(list.data(), static_cast<int>(list.size()));
        pumpMessages(50);
        // The result is dropped on purpose: a close posted while the windows changed is taken off
        // the queue here, so later checks see only what their own input caused.
        closePosted(saver);
    }
    HWND saver = nullptr;
    HDC saverDC = nullptr;
};

TEST_F(MonitorTubesTest, EachMonitorGetsATubeSizedToItWithItsBandAndBannerBelow) {
    follow({kWide, kTall});
    ASSERT_EQ(openMonitors().size(), 2u);
    for (const RECT& area : {kWide, kTall}) {
        SCOPED_TRACE(testing::Message() << width(area) << "x" << height(area));
        const OtherMonitor* monitor = monitorAt(area);
        ASSERT_NE(monitor, nullptr);
        RECT rect = {};
        GetWindowRect(monitor->cover, &rect);
        EXPECT_TRUE(EqualRect(&rect, &area)) << "the cover lies over the whole monitor";
        EXPECT_EQ(GetWindow(monitor->cover, GW_OWNER), saver);
        ASSERT_NE(monitor->surface.window, nullptr);
        EXPECT_EQ(GetParent(monitor->surface.window), monitor->cover);
        RECT surface = {};
        GetWindowRect(monitor->surface.window, &surface);
        EXPECT_EQ(surface.left, area.left);
        EXPECT_EQ(surface.top, area.top);
        EXPECT_EQ(width(surface), width(area));
        EXPECT_EQ(height(surface), height(area) - 30) << "30 rows of band below the tube";
        EXPECT_EQ(monitor->band.areaWidth, static_cast<float>(width(area)));
        // For kWide the banner's top is row 280 of the cover: the band covers rows 270 to 299 and
        // the banner 280 to 289.
        EXPECT_EQ(monitor->band.top, static_cast<float>(height(area) - 20));
    }
    EXPECT_NE(monitorAt(kWide)->index, monitorAt(kTall)->index) << "each its own seed and clock";
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the saver's context (none here) is current again";

    // The time passed in rises by 0.02 a frame, from 0.5 to 1.68, so the pictures checked below
    // come after a run of frames and not from the first one.
    for (int frame = 0; frame < 60; ++frame) paintOtherMonitors(0.5f + frame * 0.02f, kLongFrame);
    for (const RECT& area : {kWide, kTall}) {
        SCOPED_TRACE(testing::Message() << width(area) << "x" << height(area));
        const OtherMonitor& monitor = *monitorAt(area);
        // More than half of the tube must be lit: over 54000 of kWide's 108000 pixels.
        EXPECT_GT(litTubePixels(monitor), width(area) * (height(area) - 30) / 2) << "a lit tube";
        const Image band = captureDC(monitor.coverDC, 0, height(area) - 30, width(area), 30);
        int lit = 0;
        int strayOutsideBanner = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < band.width; ++x) {
                // Rows here count from the top of the band, so 10 to 19 are the banner's ten rows.
                const bool inBanner = y >= 10 && y < 20;
                lit += band.at(x, y) != 0;
                strayOutsideBanner += !inBanner && band.at(x, y) != 0;
            }
        EXPECT_EQ(strayOutsideBanner, 0) << "the band is black above and below the banner";
        EXPECT_GT(lit, 100) << "the banner shows in the band";
    }
}

TEST_F(MonitorTubesTest, InputOverAMonitorsTubeClosesTheSaverAsOverTheSaver) {
    follow({kWide});
    const OtherMonitor& monitor = *monitorAt(kWide);
    ASSERT_NE(monitor.surface.window, nullptr);
    // The start is in screen coordinates, here (550, 110), while the rows give client pixels. The
    // surface shares the monitor's top left corner, so client (50, 50) is exactly that point.
    cursorAtStart = {kWide.left + 50, kWide.top + 50};
    for (const ClosingInput& row : kClosingInput) {
        SCOPED_TRACE(row.name);
        SendMessageA(monitor.surface.window, row.message, row.wParam, MAKELPARAM(row.x, row.y));
        EXPECT_EQ(closePosted(saver), row.closes);
        EXPECT_FALSE(closePosted(monitor.cover));
    }
    // An arrow is set first, so that the null cursor found afterwards must come from the surface's
    // WM_SETCURSOR handling.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(SendMessageA(monitor.surface.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(monitor.surface.window),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), nullptr) << "no cursor over a monitor's tube";
}

// Zero is how ChoosePixelFormat reports failure.
int WINAPI noPixelFormat(HDC, const PIXELFORMATDESCRIPTOR*) { return 0; }

TEST_F(MonitorTubesTest, AMonitorWhoseSurfaceCannotBeMadeKeepsItsBlackCoverWithoutAMessage) {
    {
        // The patch lasts only to the end of this block, so the follow() at the end of the test
        // reaches the real function again.
        ImportPatch choose("gdi32.dll", "ChoosePixelFormat", reinterpret_cast<void*>(noPixelFormat));
        ASSERT_TRUE(choose.active());
        MessageBoxWatcher watcher(kSurfaceErrorCaption);
        follow({kWide});
        // stop() waits a moment for a late box before its last look. Had one appeared, the watcher
        // would have pressed OK, so the test fails here instead of hanging.
        EXPECT_TRUE(watcher.stop().empty()) << "only the primary's failure is shown";
    }
    const OtherMonitor* monitor = monitorAt(kWide);
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(IsWindowVisible(monitor->cover));
    EXPECT_EQ(GetWindow(monitor->cover, GW_CHILD), nullptr) << "nothing of the attempt is left";
    EXPECT_EQ(monitor->surface.renderContext, nullptr);
    EXPECT_EQ(monitor->coverDC, nullptr);
    paintOtherMonitors(1.0f, kLongFrame);  // paints nothing, breaks nothing
    HDC coverDC = GetDC(monitor->cover);
    const Image seen = captureDC(coverDC, 0, 0, width(kWide), height(kWide));
    ReleaseDC(monitor->cover, coverDC);
    int notBlack = 0;
    for (std::uint32_t pixel : seen.pixels) notBlack += pixel != 0;
    EXPECT_EQ(notBlack, 0);

    follow({kWide, kTall});
    EXPECT_NE(monitorAt(kTall)->surface.window, nullptr) << "the next monitor is lit again";
}

TEST_F(MonitorTubesTest, MonitorsThatComeAndGoTakeTheirWindowsAndContextsWithThem) {
    follow({kWide, kTall, kTall});
    EXPECT_EQ(openMonitors().size(), 2u) << "an area listed twice is opened once";
    // Handles and index are copied now because the slots they come from may be emptied or reused
    // by the next follow().
    const HWND wideCover = monitorAt(kWide)->cover;
    const HWND tallCover = monitorAt(kTall)->cover;
    const HDC tallDC = monitorAt(kTall)->surface.dc;
    const HGLRC tallContext = monitorAt(kTall)->surface.renderContext;
    const int tallIndex = monitorAt(kTall)->index;

    follow({kWide});  // the tall one is unplugged
    EXPECT_FALSE(IsWindow(tallCover));
    EXPECT_EQ(monitorAt(kWide)->cover, wideCover) << "the one that stays is left alone";
    EXPECT_FALSE(wglMakeCurrent(tallDC, tallContext)) << "its context is deleted";
    // Both windows of the removed monitor must be gone from the system, not just from the slots.
    EXPECT_EQ(threadWindows().covers, 1);
    EXPECT_EQ(threadWindows().surfaces, 1);

    // The top left corner stays and only the width grows, from 400 to 500. Monitors are matched by
    // their whole area, so this counts as one gone and another come.
    const RECT wider = {kWide.left, kWide.top, kWide.right + 100, kWide.bottom};
    follow({wider, kTall});  // one changes its size, the other comes back
    EXPECT_FALSE(IsWindow(wideCover));
    ASSERT_NE(monitorAt(wider), nullptr);
    RECT surface = {};
    GetClientRect(monitorAt(wider)->surface.window, &surface);
    EXPECT_EQ(surface.right, width(wider));
    EXPECT_EQ(monitorAt(kTall)->index, tallIndex) << "it takes the index it left";
    EXPECT_EQ(threadWindows().covers, 2);
    EXPECT_EQ(threadWindows().surfaces, 2);
    for (int frame = 0; frame < 5; ++frame) paintOtherMonitors(frame * 0.02f, kLongFrame);

    // This asks the system for its monitors instead of taking a list, so the made-up areas are all
    // dropped.
    followDisplayChange();  // the system itself has the one monitor, the primary
    EXPECT_TRUE(openMonitors().empty());
    EXPECT_EQ(threadWindows().covers, 0);
    EXPECT_EQ(threadWindows().surfaces, 0);
}

TEST_F(MonitorTubesTest, AtMostTheSlotsAreOpenedAndAllGoWithTheSaverWindow) {
    std::vector<RECT> many;
    // Each area is 120 x 100 and starts 20 pixels right of the last. They overlap but no two are
    // equal, so none is dropped as a duplicate and only the slot limit can turn three away.
    for (int i = 0; i < kMaxOtherMonitors + 3; ++i) many.push_back({20 * i, 0, 20 * i + 120, 100});
    followOtherMonitors(many.data(), static_cast<int>(many.size()));
    EXPECT_EQ(openMonitors().size(), static_cast<size_t>(kMaxOtherMonitors));
    EXPECT_EQ(threadWindows().surfaces, kMaxOtherMonitors);

    // Windows destroys owned windows along with their owner, so the covers and their surfaces go
    // without closeOtherMonitors being called.
    DestroyWindow(saver);  // owned, the covers go first
    EXPECT_EQ(threadWindows().covers, 0);
    // Looks at whichever slots still record a cover after the windows have gone.
    for (const OtherMonitor* monitor : openMonitors()) {
        EXPECT_EQ(monitor->surface.renderContext, nullptr) << "each released as its window went";
    }
    // Closing must also work once the windows no longer exist, and again in TearDown with nothing
    // left open.
    closeOtherMonitors();
    EXPECT_TRUE(openMonitors().empty());
}

}  // namespace
