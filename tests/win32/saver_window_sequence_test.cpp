// What reaches the saver window and the surface, and what the program does in
// answer, as sequences compared with tables: creation, one frame, input in
// each mode, destruction by input and by the host (which pins the release
// order), and the palette messages that only the saver window is sent.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forced_palette.h"
#include "saver/banner_win32.h"
#include "saver/saver_window_win32.h"
#include "saver/surface_win32.h"
#include "saver_window_test_support.h"
#include "saverlib/saverlib_win32.h"
#include "window_events.h"

namespace {

using window_events::EventLog;
using Sequence = std::vector<std::string>;

// Creation of a preview inside a host window.
const Sequence kCreation = {
    {"saver WM_CREATE"},
    {"SetTimer(thread, 30)"},  // the preview's watch
    {"surface WM_CREATE"},
    {"SetTimer(surface, 1, 30)"},
    {"wglMakeCurrent(surfaceDC, renderContext)"},
};

// One paint of the surface: the banner onto the saver window, then the tube's
// buffers swapped. Nothing is sent to either window.
const Sequence kOneFrame = {
    {"surface WM_PAINT posted"},
    {"BitBlt(saverDC, bannerDC)"},
    {"SwapBuffers(surfaceDC)"},
};

// The saver window's destruction, from its WM_DESTROY to its WM_NCDESTROY:
// banner, current context, both device contexts, rendering context, palette,
// surface window, quit message.
Sequence release(bool withPalette) {
    Sequence lines = {
        {"saver WM_DESTROY"},
        {"DeleteObject(bannerBitmap)"},
        {"DeleteDC(bannerDC)"},
        {"wglMakeCurrent(0, 0)"},
        {"ReleaseDC(surface, surfaceDC)"},
        {"ReleaseDC(saver, saverDC)"},
        {"wglDeleteContext(renderContext)"},
    };
    if (withPalette) lines.push_back({"DeleteObject(palette)"});
    const Sequence rest = {
        {"DestroyWindow(surface)"},
        {"surface WM_DESTROY"},
        {"KillTimer(surface, 1)"},
        {"PostQuitMessage(0)"},
        {"surface WM_NCDESTROY"},
        {"PostQuitMessage(0)"},
        {"KillTimer(thread)"},  // the preview's watch
        {"saver WM_NCDESTROY"},
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

Sequence closedBy(const char* input) {
    Sequence lines = {{input}, {"saver WM_CLOSE posted"}};
    const Sequence end = release(false);
    lines.insert(lines.end(), end.begin(), end.end());
    return lines;
}

Sequence destroyedByTheHost(bool withPalette) {
    Sequence lines = {{"DestroyWindow(host)"}, {"host WM_DESTROY"}};
    const Sequence end = release(withPalette);
    lines.insert(lines.end(), end.begin(), end.end());
    lines.push_back({"host WM_NCDESTROY"});
    return lines;
}

// Frames, and the repaints of windows that a closed test window uncovered.
bool isPaintLine(const std::string& line) {
    return line.find(" WM_PAINT posted") != std::string::npos || line.rfind("BitBlt(", 0) == 0 ||
           line.rfind("SwapBuffers(", 0) == 0;
}

// Dispatches the next message of this thread's queue; false if there is none.
bool dispatchOne() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}

class SaverWindowSequence : public saver_test::SaverInHostTest {
protected:
    // A preview saver in a new host, recorded from the saver's creation on.
    void makeRecordedSaver() {
        host = saver_test::makeHostWindow(200, 150);
        ASSERT_NE(host, nullptr);
        log.clear();
        saver = createSaverWindow(GetModuleHandleA(nullptr), host);
        ASSERT_NE(saver, nullptr);
        log.nameSurface();
        log.nameSaver();
    }
    // Lets the first paints and the queue's start-up messages pass unrecorded.
    void runFirstFrames() {
        ASSERT_TRUE(saver_test::pumpUntil(2000, [] { return saverWindowState().elapsedSeconds > 0.0f; }));
        log.clear();
    }
    EventLog log;
};

TEST_F(SaverWindowSequence, CreationMakesTheSurfaceAndItsTimerAndDrawsNothing) {
    makeRecordedSaver();
    log.matches("creation of a preview", kCreation);
}

TEST_F(SaverWindowSequence, OneFrameDrawsTheBannerThenSwapsAndLeavesTheSurfaceInvalid) {
    makeRecordedSaver();
    runFirstFrames();
    ASSERT_TRUE(dispatchOne());
    log.matches("one frame", kOneFrame);
    log.clear();
    ASSERT_TRUE(dispatchOne());
    log.matches("the frame after it", kOneFrame);
}

struct InputRow {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* line;
};

const InputRow kInput[] = {
    {"key press", WM_KEYDOWN, 'A', 0, "surface WM_KEYDOWN posted"},
    {"left button", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10), "surface WM_LBUTTONDOWN posted"},
    {"mouse movement", WM_MOUSEMOVE, 0, MAKELPARAM(150, 100), "surface WM_MOUSEMOVE posted"},
};

TEST_F(SaverWindowSequence, InputOverTheSurfaceClosesTheFullScreenSaverAndLeavesAPreviewAlone) {
    for (const InputRow& row : kInput) {
        for (const bool fullScreen : {false, true}) {
            const std::string context = std::string(row.name) + (fullScreen ? ", full screen" : ", preview");
            SCOPED_TRACE(context);
            makeRecordedSaver();
            runFirstFrames();
            saverIsFullScreen = fullScreen;
            POINT start = {10, 10};
            ClientToScreen(saver, &start);
            cursorAtStart = start;
            PostMessageA(surfaceHandles().window, row.message, row.wParam, row.lParam);
            saver_test::pumpMessages(100);
            log.keepOnly([](const std::string& line) { return !isPaintLine(line); });
            log.matches(context.c_str(), fullScreen ? closedBy(row.line) : Sequence{{row.line}});
            EXPECT_EQ(IsWindow(saver), !fullScreen);
            TearDown();
        }
    }
}

TEST_F(SaverWindowSequence, DestroyingTheHostReleasesEverythingInOrder) {
    makeRecordedSaver();
    runFirstFrames();
    DestroyWindow(host);
    log.matches("destruction by the host", destroyedByTheHost(false));
}

TEST_F(SaverWindowSequence, ThePaletteMessagesOfTheSaverWindowReachTheSurfacesPalette) {
    ForcedPaletteFormat forced;
    ASSERT_TRUE(forced.active());
    makeRecordedSaver();
    ASSERT_NE(surfaceHandles().palette, nullptr);
    runFirstFrames();
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        LRESULT result;
        Sequence lines;
    } rows[] = {
        {"the saver is about to be activated", WM_QUERYNEWPALETTE, 0, 1,
         {{"saver WM_QUERYNEWPALETTE"},
          {"UnrealizeObject(palette)"},
          {"SelectPalette(surfaceDC, palette)"},
          {"RealizePalette(surfaceDC)"}}},
        {"another window changed the system palette", WM_PALETTECHANGED, reinterpret_cast<WPARAM>(host), 1,
         {{"saver WM_PALETTECHANGED"},
          {"UnrealizeObject(palette)"},
          {"SelectPalette(surfaceDC, palette)"},
          {"RealizePalette(surfaceDC)"}}},
        {"the surface itself changed it", WM_PALETTECHANGED, reinterpret_cast<WPARAM>(surfaceHandles().window), 0,
         {{"saver WM_PALETTECHANGED"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        EXPECT_EQ(SendMessageA(saver, row.message, row.wParam, 0), row.result);
        log.matches(row.name, row.lines);
    }
    log.clear();
    DestroyWindow(host);
    log.matches("destruction by the host, with a palette", destroyedByTheHost(true));
}

}  // namespace
