#pragma once
// X protocol errors. The windows we draw in can vanish under us (the daemon or
// the settings GUI destroys the host), and the first sign of it may be an error
// from a request already on its way. Errors are recorded here, never fatal;
// the frame loop decides what they mean.
#include <X11/Xlib.h>

// Installs the handler. Call once, right after opening the display.
void installXErrorHandler();

// Errors on this other connection are dropped: its owner finds out by itself.
void ignoreXErrorsOf(Display* display);

// Whether `window` exists now (one round trip); errors it causes are swallowed.
bool windowExists(Display* display, Window window);

// True once any error has arrived since the last call; clears the record.
// `text` receives a short description of the first one (at least 160 bytes).
bool takeXError(Display* display, char* text, int textSize);
