#pragma once
// What the screen saver library calls in the program, and what it offers it.
#include <windows.h>

#include "frame/mouse_tolerance.h"

// Supplied by the program.
LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI RegisterDialogClasses(HANDLE instance);

// Supplied by the library: closes a full-screen saver on input, hides its cursor,
// and passes everything else to the default window processing.
LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- The library's own workings, used by WinMain and the tests ----


// Title of the full-screen saver window, and its class: a second full-screen
// start looks for a top-level window of that class.
constexpr const char* kSaverWindowTitle = "Screen Saver";
constexpr const char* kSaverWindowClass = "Faldune Saver Window";

// True while the saver runs full screen (input closes it); false for a preview.
extern bool saverIsFullScreen;
// Cursor position, in screen pixels, recorded when the full-screen saver window was created.
extern POINT cursorAtStart;

// Registers the saver window class (black background, no cursor). Registering it
// again in the same process succeeds.
bool registerSaverClass(HINSTANCE instance);

// The full-screen, top-most pop-up over the primary screen (parent = nullptr), or
// a preview child filling the client area of `parent`. Sets saverIsFullScreen.
HWND createSaverWindow(HINSTANCE instance, HWND parent);

// Runs messages until a quit message arrives; returns its code.
int runMessageLoop();

// Does what the command line asks and returns the process exit code.
int runScreenSaver(HINSTANCE instance, const char* arguments);
