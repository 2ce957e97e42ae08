#pragma once
// Input sent to a full-screen window over a monitor (a cover, or a tube's surface)
// whose cursor started at the window's client (50, 50), and whether it closes the saver.
#include <windows.h>

#include "frame/mouse_tolerance.h"

struct ClosingInput {
    const char* name;
    UINT message;
    WPARAM wParam;
    int x, y;  // in the window's client pixels
    bool closes;
};

inline const ClosingInput kClosingInput[] = {
    {"key press", WM_KEYDOWN, VK_SPACE, 0, 0, true},
    {"system key press", WM_SYSKEYDOWN, 'A', 0, 0, true},
    {"left button", WM_LBUTTONDOWN, MK_LBUTTON, 50, 50, true},
    {"right button", WM_RBUTTONDOWN, MK_RBUTTON, 50, 50, true},
    {"middle button", WM_MBUTTONDOWN, MK_MBUTTON, 50, 50, true},
    {"move beyond the tolerance", WM_MOUSEMOVE, 0, 50 + kMouseMoveTolerance + 1, 50, true},
    {"move beyond the tolerance upwards", WM_MOUSEMOVE, 0, 50, 50 - kMouseMoveTolerance - 1, true},
    {"move within the tolerance", WM_MOUSEMOVE, 0, 50 - kMouseMoveTolerance, 50 + kMouseMoveTolerance, false},
    {"key release", WM_KEYUP, VK_SPACE, 0, 0, false},
    {"button release", WM_LBUTTONUP, 0, 50, 50, false},
};
