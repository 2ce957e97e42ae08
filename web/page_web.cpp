// faldune in a web page: the saver's loop, clock, input and layout over the
// animation core, drawn through the OpenGL 1.1 shim.
//
// Outside full screen the page is a live preview that input does not stop. A
// click or a key starts full screen; there a key, a button, a pointer movement
// beyond the tolerance or leaving full screen stops the animation, and the page
// says how to start it again. With ?replay=START the page instead draws exactly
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
#include "frame/mouse_tolerance.h"
#include "frame/surface_area.h"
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

struct Page {
    Mode mode;
    bool looping;        // a requestAnimationFrame loop is running
    double clockOrigin;  // page time 0, in milliseconds since 1970
    TimeStamp startTime;
    float elapsed;       // the latest frame's elapsedSeconds
    BannerBand band;
    int surfaceCssHeight;
    // Where the pointer rests in full screen, in CSS pixels of the page: its
    // first position there. Positions from before full screen do not count: the
    // page moves on the screen as it enters full screen, and not every browser
    // keeps a pointer's screen position (nor its movement) true across that move.
    bool anchored;
    int anchorX, anchorY;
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
    viewReport(modeName(mode));
}

// A clock reading in whole milliseconds from a time on the page's clock
// (performance.now(), or a frame's requestAnimationFrame time).
TimeStamp readingAt(double pageMilliseconds) {
    return timeStampAt(static_cast<std::int64_t>(std::floor(page.clockOrigin + pageMilliseconds)));
}

void layOut() {
    const int width = viewWidth(), height = viewHeight();
    const double ratio = viewPixelRatio();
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
    finishGl11Frame();
    viewCountFrame(elapsed, gl11VerticesInLastDraw());
}

// The latest frame again, not advanced: after a resize while nothing runs.
void redrawLatestFrame() {
    drawBanner();
    redrawTubeFrame();
    finishGl11Frame();
}

EM_BOOL onAnimationFrame(double time, void*) {
    switch (page.mode) {
        case Mode::Preview:
        case Mode::Saver:
            drawFrame(secondsBetween(page.startTime, readingAt(time)));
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
    if (page.looping) return;
    page.looping = true;
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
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

// A click or a key outside full screen asks for it; the saver starts once the
// browser has granted it (onFullscreenChange).
void askToStart() { viewRequestFullscreen(); }

bool running() { return page.mode == Mode::Saver; }
bool startable() { return page.mode == Mode::Preview || page.mode == Mode::Stopped; }

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
    if (event->repeat) return EM_FALSE;  // a held key stops once and starts nothing
    if (running()) {
        stop();
        return EM_TRUE;
    }
    // Escape is never a user gesture that may ask for full screen.
    if (startable() && std::string(event->key) != "Escape") askToStart();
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

EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*) {
    if (event->isFullscreen && startable()) {
        if (page.mode == Mode::Stopped) startRun();  // the preview's run goes on; a stopped one starts anew
        page.anchored = false;
        enter(Mode::Saver);
        loop();
    } else if (!event->isFullscreen && running()) {
        stop();  // Escape, or the browser left full screen for another reason
    }
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    if (running()) stop();  // another window came to the front
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    layOut();
    if (!page.looping) redrawLatestFrame();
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
        startRun();
        listenForInput();
        enter(Mode::Preview);
    }
    loop();
    return 0;
}
