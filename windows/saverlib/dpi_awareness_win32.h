#pragma once
// High-DPI displays: the saver's windows draw at the display's own pixels.

enum class DpiAwareness {
    Unaware,     // the system found no call to take a declaration (XP)
    System,      // the system DPI: one scale for every monitor (Vista to 8)
    PerMonitor,  // each monitor's own DPI (8.1 and later)
};

// Finds a function of a DLL, loading the DLL if need be; nullptr if either is missing.
using DpiFunctionLookup = void* (*)(const char* dll, const char* name);
void* systemDpiFunction(const char* dll, const char* name);

// Declares the process aware of each monitor's own DPI where the system has a
// call for it (user32's SetProcessDpiAwarenessContext, per-monitor version 2,
// then version 1, on Windows 10; shcore's SetProcessDpiAwareness on 8.1), and
// of the system DPI otherwise (user32's SetProcessDPIAware, Vista and later).
// Every call is looked up at run time, so the program still loads on XP. It
// must come before the process makes a window. Returns what the system took.
DpiAwareness declarePerMonitorDpiAware(DpiFunctionLookup lookup = systemDpiFunction);

// The system DPI only, which a preview inside another program's window keeps.
// Returns whether the system took the declaration.
bool declareProcessDpiAware(DpiFunctionLookup lookup = systemDpiFunction);

// What runScreenSaver calls in the full-screen (perMonitor) and preview modes
// (never for the dialog, whose pixel art the system scales); tests put a
// recorder in its place.
void declareSaverDpiAwareness(bool perMonitor);
extern void (*dpiAwarenessDeclaration)(bool perMonitor);
