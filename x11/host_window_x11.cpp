/*
 * Settles which X window is drawn in, puts two child windows into it, and later refits or destroys
 * them. openHost fills the HostWindow that the other calls take, so it comes first.
 * createSaverWindow then records its two windows in the file-wide `made`, which fitSaverWindow,
 * saverWindow and releaseHost read, so the code serves one host at a time. After a resize,
 * readHostSize has to run before fitSaverWindow, which trusts the size stored in the HostWindow.
 */
#include "x11/host_window_x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>

#include "x11/gl_surface_x11.h"
#include "x11/x_errors_x11.h"

namespace {

// Our own window's size, as a typical 4:3 screen of the Windows saver; smaller screens get all of it.
constexpr int kOwnWindowWidth = 1024;
constexpr int kOwnWindowHeight = 768;

struct HostState {
    Window saver;
    Window watcher;
};
HostState made;

// Writes to `host` only once the window is known to exist and its attributes are read. The root
// test compares ids, so a root window named by its number counts as root too.
bool fillFromWindow(Display* display, Window window, HostWindow* host) {
    XWindowAttributes attributes;
    if (!windowExists(display, window) || !XGetWindowAttributes(display, window, &attributes)) return false;
    host->window = window;
    host->width = attributes.width;
    host->height = attributes.height;
    host->visual = attributes.visual;
    host->depth = attributes.depth;
    host->isRoot = window == attributes.root;
    host->inputOnly = attributes.c_class == InputOnly;
    return true;
}

bool makeOwnWindow(Display* display, HostWindow* host) {
    const int screen = DefaultScreen(display);
    XVisualInfo info;
    if (!chooseGlVisual(display, screen, DefaultVisual(display, screen), &info)) {
        std::fprintf(stderr, "faldune: the screen has no double-buffered OpenGL visual with a depth buffer\n");
        return false;
    }
    // Each side is limited by itself: a 1920x1080 screen gives 1024x768, a 1280x720 one gives
    // 1024x720.
    const int width = DisplayWidth(display, screen) < kOwnWindowWidth ? DisplayWidth(display, screen) : kOwnWindowWidth;
    const int height =
        DisplayHeight(display, screen) < kOwnWindowHeight ? DisplayHeight(display, screen) : kOwnWindowHeight;
    XSetWindowAttributes attributes = {};
    // The chosen visual may differ from the root's, and a window can't inherit a colormap of
    // another visual: without its own, creation fails with BadMatch.
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), info.visual, AllocNone);
    attributes.background_pixel = 0;  // black on a TrueColor visual
    // Needed even at border width 0: the default border is copied from the parent, which is a
    // BadMatch when the depths differ.
    attributes.border_pixel = 0;
    attributes.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask | StructureNotifyMask;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, info.depth, InputOutput, info.visual,
                      CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    XStoreName(display, window, "Faldune");
    XClassHint classHint = {const_cast<char*>("faldune"), const_cast<char*>("Faldune")};
    XSetClassHint(display, window, &classHint);
    host->deleteMessage = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With this protocol set, a window manager asks for the close by a ClientMessage carrying the
    // atom, instead of cutting the connection.
    XSetWMProtocols(display, window, &host->deleteMessage, 1);
    XMapWindow(display, window);
    host->window = window;
    host->own = true;
    host->width = width;
    host->height = height;
    host->visual = info.visual;
    host->depth = info.depth;
    return true;
}

}  // namespace

bool openHost(Display* display, const HackOptions& options, HostWindow* host) {
    *host = HostWindow{};
    Window window = None;
    switch (options.target) {
        case DrawTarget::OwnWindow:
            return makeOwnWindow(display, host);
        case DrawTarget::WindowId:
            window = options.windowId;
            break;
        case DrawTarget::Root: {
            const char* given = std::getenv("XSCREENSAVER_WINDOW");
            unsigned long id = 0;
            // An unset or empty variable leaves `id` at 0 and so selects the root window, while
            // malformed text is an error and never falls back to the root.
            if (given && *given && !parseWindowId(given, &id)) {
                std::fprintf(stderr, "faldune: XSCREENSAVER_WINDOW is not a window id: '%s'\n", given);
                return false;
            }
            window = id ? id : DefaultRootWindow(display);
            break;
        }
    }
    if (!fillFromWindow(display, window, host)) {
        std::fprintf(stderr, "faldune: no window 0x%lx on this display\n", window);
        return false;
    }
    // The X server refuses InputOutput children in an InputOnly parent, so the saver window could
    // not be created there.
    if (host->inputOnly) {
        std::fprintf(stderr, "faldune: window 0x%lx is an InputOnly window: nothing can be drawn in it\n", window);
        return false;
    }
    return true;
}

Window createSaverWindow(Display* display, const HostWindow& host) {
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // On the root window our children are top-level windows: keep the window manager off them.
    attributes.override_redirect = host.isRoot;
    attributes.event_mask = StructureNotifyMask | VisibilityChangeMask;
    made.saver = XCreateWindow(display, host.window, 0, 0, static_cast<unsigned>(host.width),
                               static_cast<unsigned>(host.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWEventMask, &attributes);

    // Any change of the host's size moves a window of south-east gravity, and the
    // move comes to us as a GravityNotify on our own window.
    XSetWindowAttributes watch = {};
    // For example, in an 800x600 host the watcher sits at 799,599; when the host grows to
    // 1000x700, the server shifts it by 200,100 to 999,699.
    watch.win_gravity = SouthEastGravity;
    watch.override_redirect = host.isRoot;
    watch.event_mask = StructureNotifyMask;
    // An InputOnly window must have depth 0 and border width 0. It shows nothing, so it hides no
    // pixel of the saver window.
    made.watcher = XCreateWindow(display, host.window, host.width - 1, host.height - 1, 1, 1, 0, 0, InputOnly,
                                 CopyFromParent, CWWinGravity | CWOverrideRedirect | CWEventMask, &watch);
    XMapWindow(display, made.saver);
    XMapWindow(display, made.watcher);
    if (host.isRoot) {
        // Drawn on the desktop, below every other window.
        XLowerWindow(display, made.watcher);
        // Lowered last, so the saver window ends up beneath the watcher.
        XLowerWindow(display, made.saver);
    }
    return made.saver;
}

// None until createSaverWindow has run, and again after releaseHost.
Window saverWindow() { return made.saver; }

// Updates only the width and height; on failure the old size stays in `host`.
bool readHostSize(Display* display, HostWindow* host) {
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    if (!XGetGeometry(display, host->window, &root, &x, &y, &width, &height, &border, &depth)) return false;
    host->width = static_cast<int>(width);
    host->height = static_cast<int>(height);
    return true;
}

void fitSaverWindow(Display* display, const HostWindow& host) {
    XMoveResizeWindow(display, made.saver, 0, 0, static_cast<unsigned>(host.width), static_cast<unsigned>(host.height));
    XMoveWindow(display, made.watcher, host.width - 1, host.height - 1);
}

// Destroying our own host takes its children with it, so they are destroyed by name only inside a
// foreign host. With `windowsExist` false no request is sent for ids that are already gone, but
// the record is still cleared.
void releaseHost(Display* display, const HostWindow& host, bool windowsExist) {
    if (windowsExist) {
        if (host.own) {
            XDestroyWindow(display, host.window);
        } else {
            XDestroyWindow(display, made.watcher);
            XDestroyWindow(display, made.saver);
        }
    }
    made = HostState{};
}
