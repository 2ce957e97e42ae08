#pragma once
// The program's side of the saver window: creation, frames, destruction.
#include <windows.h>

#include "saver/frame_clock.h"

// Height of the band at the bottom of the saver window that the surface leaves free.
constexpr int kBannerBandHeight = 30;

extern HWND saverWindow;
extern HDC saverDC;
extern UINT_PTR frameTimer;
extern TimeStamp startTime;
extern TimeStamp frameTime;

LRESULT WINAPI surfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
