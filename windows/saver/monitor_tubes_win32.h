#pragma once
// The monitors beside the primary while the saver runs full screen. Each gets a
// tube of its own, sized to it, with its own band and banner, drawn on a cover
// of the screen saver library (black, cursorless, its input closing the saver);
// a monitor whose surface cannot be made keeps the black cover. The saver's
// own window and tube stay on the primary, untouched by all of this.
#include <windows.h>

#include <cstdint>

#include "frame/banner_position.h"
#include "frame/frame_clock.h"
#include "saver/surface_win32.h"
#include "settings/settings.h"
#include "tube/side_tube.h"
#include "tube/tube_state.h"

// Monitors beyond this many besides the primary are left as they are.
constexpr int kMaxOtherMonitors = 15;
constexpr const char* kMonitorSurfaceClass = "Faldune Monitor Surface";

struct OtherMonitor {
    RECT area;               // the monitor, in screen pixels
    HWND cover;              // null while the slot is free
    HDC coverDC;             // the banner is drawn on it; null while the monitor is black
    SurfaceHandles surface;  // all null while the monitor is black
    BannerBand band;
    int index;               // 1..: which side tube it shows (its seed and clock)
    TubeState tube;          // its own: a tube draws from a generator of its own
};
const OtherMonitor& otherMonitor(int slot);  // slot 0..kMaxOtherMonitors - 1

// Opens every monitor the system has but the primary for the full-screen saver
// window `saver`, whose own tube was started from the reading `start` and
// `values`. Leaves the saver's surface's context current.
void openOtherMonitors(HWND saver, const TimeStamp& start, const SliderValues& values);

// Keeps the open monitors to exactly `areas` (screen pixels): a monitor no
// longer listed, or listed with another size or place, is closed, and each
// listed area not yet open is opened.
void followOtherMonitors(const RECT* areas, int count);

// WM_DISPLAYCHANGE: followOtherMonitors with the monitors the system has now.
void followDisplayChange();

// The other monitors' part of a frame of the saver at `elapsedSeconds` whose
// own drawing took `primarySeconds`: the banner and tube of the next open
// monitors in turn, each swapped on its own, as many as their share of the
// primary's time allows (saver/monitor_pace.h); then the saver's surface's
// context is current again.
void paintOtherMonitors(float elapsedSeconds, double primarySeconds);

// A steady clock, in seconds, for timing the frames.
double paceClockSeconds();

// Closes every open monitor: its cover goes, and with it its surface.
void closeOtherMonitors();
