#pragma once
// The program's side of the saver window: creation, frames, destruction.
#include <windows.h>

#include "saver/frame_clock.h"
#include "saver/surface_area.h"

extern HWND saverWindow;
extern HDC saverDC;
extern UINT_PTR frameTimer;
extern TimeStamp startTime;
extern TimeStamp frameTime;

// Identifier and period of the surface's timer, which only invalidates it again.
constexpr UINT_PTR kFrameTimerId = 1;
constexpr UINT kFrameTimerMilliseconds = 30;

LRESULT WINAPI surfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
