#pragma once
// High-DPI displays: the saver's windows draw at the display's own pixels.

// Declares the process DPI-aware where the system knows the call (Vista and
// later; XP lacks it, so it is looked up at run time). Returns whether the
// system took the declaration. It must come before the process makes a window.
bool declareProcessDpiAware();

// What runScreenSaver calls in the full-screen and preview modes (never for the
// dialog, whose pixel art the system scales); tests put a recorder in its place.
extern bool (*dpiAwarenessDeclaration)();
