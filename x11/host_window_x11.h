#pragma once
// The window Faldune draws in (the host) and the two windows it puts inside:
// the saver window, a black child filling the host that holds the surface and
// the band, and a one-pixel watcher in the host's bottom-right corner whose
// gravity moves tell us the host was resized. We select input only on windows
// we made; the host's destruction reaches us as the DestroyNotify of our children.
#include <X11/Xlib.h>

#include "x11/hack_options.h"

struct HostWindow {
    Window window = None;
    bool own = false;    // made here for --window; input over it ends the program
    bool isRoot = false; // the screen's root window itself
    bool inputOnly = false;  // takes no children that draw
    int width = 0;
    int height = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Atom deleteMessage = None;  // WM_DELETE_WINDOW, for our own window
};

// Finds the host the options name, or makes our own window. Prints one line and
// returns false when the window named does not exist or is InputOnly.
bool openHost(Display* display, const HackOptions& options, HostWindow* host);

// Creates and maps the saver window and the watcher in `host`.
Window createSaverWindow(Display* display, const HostWindow& host);
Window saverWindow();

// Reads the host's size now; false if it is gone.
bool readHostSize(Display* display, HostWindow* host);

// Fits the saver window to the host again and puts the watcher back in its corner.
void fitSaverWindow(Display* display, const HostWindow& host);

// Destroys what we made, if it still exists.
void releaseHost(Display* display, const HostWindow& host, bool windowsExist);
