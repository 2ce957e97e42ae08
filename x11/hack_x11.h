#pragma once
// The X11 front end's life: open the display, find or make the host, build the
// surface, the banner and the tube, then one frame per --delay until a signal,
// input over our own window, or the host's end.
#include "x11/hack_options.h"

struct FrameHooks {
    // Draws one tube frame at `elapsedSeconds` into the current context: the
    // core's drawTubeFrame, or a benchmark's variant of it.
    void (*drawTube)(float elapsedSeconds);
    // Called after each frame is shown; false ends the run. May be nullptr.
    bool (*frameShown)();
};

// Returns the process exit code: 0 after a clean end, 1 if nothing could be shown.
// Once the run has ended, the process ends within a fraction of a second
// (x11/host_watch_x11.h): the caller has that long to print and return.
int runHack(const HackOptions& options, const FrameHooks& hooks);
