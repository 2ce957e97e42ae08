#pragma once
// The page around the tube, as the web shell drives it: its state, its messages,
// its two canvases, the banner, the settings panel, the query string and the
// browser's storage. The page itself (index.html) owns the elements and texts.
#include <string>

#include "settings/settings.h"

// What the page is doing, for its lines and for window.faldune.state:
// "preview", "saver", "stopped", "replaying", "held"; `inWindow`: the saver runs
// in the window, since the page can have no full screen here.
void viewReport(const char* state, bool inWindow);

// The WebGL context is lost (nothing draws), or back.
void viewReportGraphicsLost(bool lost);

// The page cannot run: `what` is "webgl" (no WebGL context) or "replay" (a bad
// replay argument, told in `detail`).
void viewFail(const char* what, const std::string& detail);

// The browser window's size in CSS pixels, and device pixels per CSS pixel.
int viewWidth();
int viewHeight();
double viewPixelRatio();

// Sizes the tube's canvas (CSS size, then its pixels) and the band below it.
void viewLayOut(int surfaceCssWidth, int surfaceCssHeight, int surfaceWidth, int surfaceHeight, int bandCssHeight);

// The banner bitmap's bytes; the page decodes it and draws nothing until then.
void viewLoadBanner(const unsigned char* bytes, std::size_t size);

// The banner's left edge at `column` and its top at `row` of the band, CSS pixels.
void viewDrawBanner(int column, int row);

// The settings in use, by name, for the panel's sliders and window.faldune.values.
void viewShowSettings(const SliderValues& values);

// A query string parameter's text, or what the settings panel stored under the
// name; empty when there is none (`found` false).
std::string viewQueryText(const char* name, bool* found);
std::string viewStoredText(const char* name, bool* found);

// Full screen for the whole page: asked for inside an input handler, as the
// browser requires; the answer comes as a fullscreenchange event.
void viewRequestFullscreen();
// Whether the browser offers full screen to this page at all (not an iPhone's
// browser, nor an embedding that does not allow it).
bool viewFullscreenAvailable();
void viewExitFullscreen();

// Milliseconds since 1970 at the page's time origin (performance.timeOrigin).
double viewClockOrigin();

// One frame drawn at `elapsedSeconds`, with this many vertices in its draw call,
// and the tube's steps so far (a frame may show more than one).
void viewCountFrame(float elapsedSeconds, int vertices, int steps);
