#pragma once
// The program's side of the saver window: creation, frames, destruction.
#include <windows.h>

#include "frame/banner_position.h"
#include "frame/frame_clock.h"

// What the saver window keeps from its creation to its destruction.
struct SaverWindowState {
    HWND window;
    HDC dc;                 // the saver window's DC: the banner draws on it
    UINT_PTR previewWatch;  // the thread timer that watches a preview's window; 0 full screen
    UINT_PTR frameTimer;    // what SetTimer returned for the surface's timer; 0 if it failed
    BannerBand band;
    TimeStamp startTime;    // read once during creation
    TimeStamp frameTime;    // read at every paint
    float elapsedSeconds;   // from startTime to frameTime; 0 before the first paint
};
const SaverWindowState& saverWindowState();

// Identifier and period of the surface's timer, which only invalidates it
// again; a preview's watch runs at the same period.
constexpr UINT_PTR kFrameTimerId = 1;
constexpr UINT kFrameTimerMilliseconds = 30;

// The first half of a frame: reads the clock, sets elapsedSeconds and draws the
// banner. Returns elapsedSeconds for the tube that follows.
float beginFrame();

LRESULT WINAPI surfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
