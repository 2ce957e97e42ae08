#pragma once
// Black windows over the monitors other than the primary while the saver runs
// full screen: the program draws on them, or leaves them black.
#include <windows.h>

constexpr const char* kMonitorCoverClass = "Faldune Monitor Cover";

// A black, cursorless, top-most pop-up over `area` (screen pixels), owned by the
// full-screen saver window `saver`: input over it closes the saver just as input
// over the saver does, and it is destroyed with the saver. Shown without taking
// the activation. Returns nullptr if it cannot be made.
HWND coverMonitor(HINSTANCE instance, HWND saver, const RECT& area);

