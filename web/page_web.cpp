// faldune in a web page: the saver's loop, clock, input and layout over the
// animation core, drawn through the OpenGL 1.1 shim.
//
// Outside full screen the page is a live preview that input does not stop. A
// click, a touch or a key starts full screen; there a key, a button, a pointer
// or touch movement beyond the tolerance or leaving full screen stops the
// animation, and the page says how to start it again. Where the browser has no
// full screen for the page, the saver runs in the window instead. Tab and the
// modifier keys belong to the page's keyboard use: they start nothing, and stop
// only a saver in full screen. The tube steps at the X11 front end's pace
// whatever the display's refresh rate. A lost WebGL context is rebuilt when the
// browser restores it, and the run goes on. With ?replay=START the page instead draws exactly
// the frames that faldune-sim computes for the same arguments, prints its lines
// (window.faldune.records) and holds the last frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "frame/banner_position.h"
#include "frame/frame_clock.h"
#include "frame/frame_steps.h"
#include "frame/mouse_tolerance.h"
#include "frame/surface_area.h"
#include "numeric/decimal_integer.h"
#include "replay/replay_clock.h"
#include "settings/settings.h"
#include "tube/gl_api.h"
#include "tube/gl_state.h"
#include "tube/tube.h"
#include "tube/tube_digest.h"
#include "web/gl11_shim.h"
#include "web/page_settings.h"
#include "web/page_view.h"

extern const unsigned char bannerBmp[];
extern const std::size_t bannerBmp_size;

namespace {

enum class Mode { Preview, Saver, Stopped, Replaying, Held };

// A finger on the screen while the saver runs, and where it came down.
struct Touch {
    bool down;
    int identifier;
    int x, y;
};
constexpr int kMostTouches = 10;

struct Page {
    Mode mode;
    bool looping;        // a requestAnimationFrame loop is running
    double clockOrigin;  // page time 0, in milliseconds since 1970
    TimeStamp startTime;
    float elapsed;       // the latest frame's elapsedSeconds
    BannerBand band;
    int surfaceCssHeight;
    double pixelRatio;  // device pixels per CSS pixel that the canvases were sized for
    // Where the pointer rests in full screen, in CSS pixels of the page: its
    // first position there. Positions from before full screen do not count: the
    // page moves on the screen as it enters full screen, and not every browser
    // keeps a pointer's screen position (nor its movement) true across that move.
    bool anchored;
    int anchorX, anchorY;
    bool inWindow;       // the saver runs in the window: the browser has no full screen here
    bool contextLost;    // nothing draws until the browser restores the WebGL context
    bool freshSchedule;  // the next animation frame makes one step and starts the pace from it
    std::int64_t stepPeriod;  // microseconds from one step to the next (?delay=, as the X11 option)
    std::int64_t stepDue;  // microseconds on the frame clock
    int steps;             // tube steps since the page started
    Touch touches[kMostTouches];
    ReplayClock replay;
    std::size_t replayFrames;  // the replay frames drawn so far
};
Page page;

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Preview: return "preview";
        case Mode::Saver: return "saver";
        case Mode::Stopped: return "stopped";
        case Mode::Replaying: return "replaying";
        case Mode::Held: return "held";
    }
    return "";
}

void enter(Mode mode) {
    page.mode = mode;
    viewReport(modeName(mode), mode == Mode::Saver && page.inWindow);
}

// A clock reading in whole milliseconds from a time on the page's clock
// (performance.now(), or a frame's requestAnimationFrame time).
TimeStamp readingAt(double pageMilliseconds) {
    return timeStampAt(static_cast<std::int64_t>(std::floor(page.clockOrigin + pageMilliseconds)));
}

void layOut() {
    const int width = viewWidth(), height = viewHeight();
    const double ratio = viewPixelRatio();
    page.pixelRatio = ratio;
    const SurfaceArea css = surfaceAreaFor(width, height);
    // The tube at device pixels, never less than one.
    const int pixelsWide = std::max(1, static_cast<int>(std::lround(css.width * ratio)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::lround(css.height * ratio)));
    viewLayOut(css.width, css.height, pixelsWide, pixelsHigh, kBannerBandHeight);
    setProjection(pixelsWide, pixelsHigh);
    page.band = bannerBandFor(width, height);
    page.surfaceCssHeight = css.height;
}

void drawBanner() {
    const int column = bannerColumn(bannerLeftEdge(page.elapsed, page.band.areaWidth));
    viewDrawBanner(column, static_cast<int>(page.band.top) - page.surfaceCssHeight);
}

void drawFrame(float elapsed) {
    page.elapsed = elapsed;
    drawBanner();
    drawTubeFrame(elapsed);
    ++page.steps;
    finishGl11Frame();
    viewCountFrame(elapsed, gl11VerticesInLastDraw(), page.steps);
}

// The steps of the run due at a frame shown at `time` (milliseconds on the page's
// clock): the last one drawn, any before it (a display slower than the pace)
// only advanced, each at the time it was due.
void drawRunFrame(double time) {
    const std::int64_t now = std::llround(time * 1000.0);
    if (page.freshSchedule) {
        page.freshSchedule = false;
        page.stepDue = now;
    }
    const int steps = stepsDue(&page.stepDue, now, page.stepPeriod);
    if (steps == 0) return;
    for (int late = steps - 1; late > 0; --late) {
        const double dueTime = time - static_cast<double>(late * page.stepPeriod) / 1000.0;
        advanceTube(secondsBetween(page.startTime, readingAt(dueTime)));
        ++page.steps;
    }
    drawFrame(secondsBetween(page.startTime, readingAt(time)));
}

// The latest frame again, not advanced: after a resize while nothing runs.
void redrawLatestFrame() {
    drawBanner();
    redrawTubeFrame();
    finishGl11Frame();
}

EM_BOOL onAnimationFrame(double time, void*) {
    if (page.contextLost) {
        page.looping = false;  // the restore starts the loop again
        return EM_FALSE;
    }
    // A new device pixel ratio without a resize; the page's media query listener
    // tells of it too, but not every browser (nor every emulation) fires it.
    if (viewPixelRatio() != page.pixelRatio) layOut();
    switch (page.mode) {
        case Mode::Preview:
        case Mode::Saver:
            drawRunFrame(time);
            return EM_TRUE;
        case Mode::Replaying: {
            float elapsed;
            if (takeReplayFrame(page.replay, &page.replayFrames, &elapsed)) {
                drawFrame(elapsed);
                writeFrameRecord(stdout, static_cast<int>(page.replayFrames), elapsed);
                std::fflush(stdout);
                return EM_TRUE;
            }
            enter(Mode::Held);  // the last frame has been shown
            break;
        }
        case Mode::Stopped:
        case Mode::Held:
            break;
    }
    page.looping = false;
    return EM_FALSE;
}

void loop() {
    if (page.looping || page.contextLost) return;
    page.looping = true;
    page.freshSchedule = true;
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
}

// ?delay=MICROSECONDS: the pace, as the X11 front end's --delay takes it (0, no
// pace: a step each frame, for measuring the frame rate); anything unreadable
// gives the default.
std::int64_t readStepPeriod() {
    bool found = false;
    const std::string text = viewQueryText("delay", &found);
    std::int64_t period = kDefaultFramePeriodMicroseconds;
    if (found && readDecimalInteger(text.c_str(), &period))
        period = std::clamp<std::int64_t>(period, 0, kLongestFramePeriodMicroseconds);
    else
        period = kDefaultFramePeriodMicroseconds;
    return period;
}

SliderValues readSettings() {
    std::string query[SettingCount], stored[SettingCount];
    const char* queryTexts[SettingCount];
    const char* storedTexts[SettingCount];
    for (int k = 0; k < SettingCount; ++k) {
        bool inQuery = false, inStorage = false;
        query[k] = viewQueryText(settingPageName(k), &inQuery);
        stored[k] = viewStoredText(settingPageName(k), &inStorage);
        queryTexts[k] = inQuery ? query[k].c_str() : nullptr;
        storedTexts[k] = inStorage ? stored[k].c_str() : nullptr;
    }
    return pageSettings(queryTexts, storedTexts);
}

// A new saver run, as a new saver window starts one: the settings, a start
// reading, the tube seeded with its whole seconds.
void startRun() {
    const SliderValues values = readSettings();
    viewShowSettings(values);
    page.startTime = readingAt(emscripten_get_now());
    startTube(tubeSeed(page.startTime), values);
}

void stop() {
    enter(Mode::Stopped);
    viewExitFullscreen();
}

bool running() { return page.mode == Mode::Saver; }
bool startable() { return page.mode == Mode::Preview || page.mode == Mode::Stopped; }

// The saver starts: a stopped run starts anew, the preview's goes on.
void startSaver(bool inWindow) {
    if (page.mode == Mode::Stopped) startRun();
    page.anchored = false;
    for (Touch& touch : page.touches) touch.down = false;
    page.inWindow = inWindow;
    enter(Mode::Saver);
    loop();
}

// Input outside full screen asks for it; the saver starts once the browser has
// granted it (onFullscreenChange). Where the page can have no full screen, the
// saver starts in the window at once.
void askToStart() {
    if (viewFullscreenAvailable())
        viewRequestFullscreen();
    else
        startSaver(true);
}

// Keys that move the focus, or go with others for the browser's shortcuts.
bool pageKey(const EmscriptenKeyboardEvent& event) {
    static const char* const kKeys[] = {"Tab",  "Shift",  "Control", "Alt",        "AltGraph", "Meta",
                                        "OS",   "Super",  "Hyper",   "CapsLock",   "NumLock",  "ScrollLock",
                                        "Fn",   "FnLock", "Symbol",  "SymbolLock"};
    for (const char* key : kKeys)
        if (std::string(event.key) == key) return true;
    return event.ctrlKey || event.altKey || event.metaKey;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
    if (event->repeat) return EM_FALSE;  // a held key stops once and starts nothing
    if (running() && !(page.inWindow && pageKey(*event))) {
        stop();
        return EM_TRUE;
    }
    // Escape is never a user gesture that may ask for full screen.
    if (startable() && !pageKey(*event) && std::string(event->key) != "Escape") askToStart();
    return EM_FALSE;
}

EM_BOOL onButton(int, const EmscriptenMouseEvent*, void*) {
    if (running()) {
        stop();
        return EM_TRUE;
    }
    if (startable()) askToStart();
    return EM_FALSE;
}

EM_BOOL onMove(int, const EmscriptenMouseEvent* event, void*) {
    if (!running()) return EM_FALSE;
    const int x = static_cast<int>(event->clientX), y = static_cast<int>(event->clientY);
    if (!page.anchored) {
        page.anchored = true;
        page.anchorX = x;
        page.anchorY = y;
    } else if (movedBeyondTolerance(page.anchorX, page.anchorY, x, y)) {
        stop();
    }
    return EM_FALSE;
}

// A finger that comes down while the saver runs is where its movement counts
// from; one that moves beyond the tolerance stops the saver, as the pointer
// does. A tap stops it through the mouse button the browser makes of it.
// Neither handler cancels the browser's own handling (the page's style turns
// its gestures off while the saver runs).
EM_BOOL onTouchStart(int, const EmscriptenTouchEvent* event, void*) {
    if (!running()) return EM_FALSE;
    for (int k = 0; k < event->numTouches; ++k) {
        const EmscriptenTouchPoint& point = event->touches[k];
        if (!point.isChanged) continue;
        for (Touch& touch : page.touches) {
            if (touch.down) continue;
            touch = Touch{true, static_cast<int>(point.identifier), static_cast<int>(point.clientX),
                          static_cast<int>(point.clientY)};
            break;
        }
    }
    return EM_FALSE;
}

EM_BOOL onTouchMove(int, const EmscriptenTouchEvent* event, void*) {
    if (!running()) return EM_FALSE;
    for (int k = 0; k < event->numTouches; ++k) {
        const EmscriptenTouchPoint& point = event->touches[k];
        if (!point.isChanged) continue;
        for (const Touch& touch : page.touches) {
            if (!touch.down || touch.identifier != static_cast<int>(point.identifier)) continue;
            if (movedBeyondTolerance(touch.x, touch.y, static_cast<int>(point.clientX),
                                     static_cast<int>(point.clientY))) {
                stop();
                return EM_FALSE;
            }
        }
    }
    return EM_FALSE;
}

EM_BOOL onTouchEnd(int, const EmscriptenTouchEvent* event, void*) {
    for (int k = 0; k < event->numTouches; ++k) {
        const EmscriptenTouchPoint& point = event->touches[k];
        if (!point.isChanged) continue;
        for (Touch& touch : page.touches)
            if (touch.down && touch.identifier == static_cast<int>(point.identifier)) touch.down = false;
    }
    return EM_FALSE;
}

EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*) {
    if (event->isFullscreen && startable()) {
        startSaver(false);
    } else if (!event->isFullscreen && running() && !page.inWindow) {
        stop();  // Escape, or the browser left full screen for another reason
    }
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    if (running()) stop();  // another window came to the front
    return EM_FALSE;
}

void layOutAgain() {
    layOut();
    if (!page.looping && !page.contextLost) redrawLatestFrame();
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    layOutAgain();
    return EM_FALSE;
}

// A GPU reset, or a sleep and wake, takes the WebGL context with everything in
// it: nothing draws until the browser gives it back (the loss is cancelled so
// that it may). The tube, the clock and the run are the page's own, and go on.
EM_BOOL onContextLost(int, const void*, void*) {
    page.contextLost = true;
    viewReportGraphicsLost(true);
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    if (!startGl11Shim()) {
        viewFail("webgl", "");
        return EM_FALSE;
    }
    initGlState();
    page.contextLost = false;
    viewReportGraphicsLost(false);
    layOutAgain();
    if (page.mode == Mode::Preview || page.mode == Mode::Saver || page.mode == Mode::Replaying) loop();
    return EM_FALSE;
}

// ?replay=START&values=V1,...,V6&frame-ms=T1,T2,...: faldune-sim's arguments.
bool readReplay(const std::string& start, SliderValues* values) {
    bool found = false;
    if (!parseReplayStart(start.c_str(), &page.replay.startMilliseconds)) {
        viewFail("replay", badArgumentMessage("replay", start.c_str(), kReplayStartForm));
        return false;
    }
    const std::string valuesText = viewQueryText("values", &found);
    if (found && !parseReplayValues(valuesText.c_str(), values)) {
        viewFail("replay", badArgumentMessage("values", valuesText.c_str(), kReplayValuesForm));
        return false;
    }
    const std::string framesText = viewQueryText("frame-ms", &found);
    if (found && !parseReplayFrames(framesText.c_str(), &page.replay.frameOffsets)) {
        viewFail("replay", badArgumentMessage("frame-ms", framesText.c_str(), kReplayFramesForm));
        return false;
    }
    std::string error;
    if (!replayFramesReadable(page.replay, &error)) {
        viewFail("replay", badArgumentMessage("frame-ms", error));
        return false;
    }
    return true;
}

void listenForInput() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, false, onKey);
    emscripten_set_mousedown_callback(window, nullptr, false, onButton);
    emscripten_set_mousemove_callback(window, nullptr, false, onMove);
    emscripten_set_touchstart_callback(window, nullptr, false, onTouchStart);
    emscripten_set_touchmove_callback(window, nullptr, false, onTouchMove);
    emscripten_set_touchend_callback(window, nullptr, false, onTouchEnd);
    emscripten_set_touchcancel_callback(window, nullptr, false, onTouchEnd);
    emscripten_set_blur_callback(window, nullptr, false, onBlur);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, onFullscreenChange);
}

}  // namespace

// The settings panel changed the stored settings and the query string: the
// preview starts again with them.
extern "C" EMSCRIPTEN_KEEPALIVE void faldune_settings_changed() {
    if (!startable()) return;
    startRun();
    enter(Mode::Preview);
    loop();
}

// The page's pixels changed without a resize (another device pixel ratio, a
// turned phone): the canvases are sized again.
extern "C" EMSCRIPTEN_KEEPALIVE void faldune_layout_changed() { layOutAgain(); }

// The browser refused full screen where the page cannot have it (an embedding
// that does not allow it): the saver runs in the window.
extern "C" EMSCRIPTEN_KEEPALIVE void faldune_start_in_window() {
    if (startable()) startSaver(true);
}

int main() {
    page.clockOrigin = viewClockOrigin();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;  // as the other shells draw: one sample per pixel
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#surface", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS ||
        !startGl11Shim()) {
        viewFail("webgl", "");
        return 0;
    }
    initGlState();
    layOut();
    viewLoadBanner(bannerBmp, bannerBmp_size);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, onResize);
    emscripten_set_webglcontextlost_callback("#surface", nullptr, false, onContextLost);
    emscripten_set_webglcontextrestored_callback("#surface", nullptr, false, onContextRestored);

    bool replaying = false;
    const std::string start = viewQueryText("replay", &replaying);
    if (replaying) {
        SliderValues values = defaultSliderValues();
        if (!readReplay(start, &values)) return 0;
        page.startTime = timeStampAt(page.replay.startMilliseconds);
        startTube(tubeSeed(page.startTime), values);
        writeTubeRecord(stdout);
        std::fflush(stdout);
        enter(Mode::Replaying);
    } else {
        page.stepPeriod = readStepPeriod();
        startRun();
        listenForInput();
        enter(Mode::Preview);
    }
    loop();
    return 0;
}
