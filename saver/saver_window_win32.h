#pragma once
// The program's side of the saver window: creation, frames, destruction.
#include <windows.h>

#include "frame/frame_clock.h"
#include "frame/surface_area.h"

extern HWND saverWindow;
extern HDC saverDC;
extern UINT_PTR frameTimer;
extern TimeStamp startTime;
extern TimeStamp frameTime;
// Seconds from startTime to the latest frameTime; 0 before the first paint.
// Written only by the paint handler; the banner reads it.
extern float elapsedSeconds;

// Identifier and period of the surface's timer, which only invalidates it again.
constexpr UINT_PTR kFrameTimerId = 1;
constexpr UINT kFrameTimerMilliseconds = 30;

LRESULT WINAPI surfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
