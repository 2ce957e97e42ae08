#include "x11/gl_surface_x11.h"

#include <GL/glx.h>
#include <cstdio>

#include "tube/gl_state.h"

namespace {

struct SurfaceState {
    Window window;
    GLXContext context;
    Colormap colormap;  // made only when the surface's visual is not the saver window's
};
SurfaceState surface;

bool infoDrawsGl(Display* display, XVisualInfo* info) {
    int useGl = 0, rgba = 0, doubleBuffer = 0, depthBits = 0;
    return glXGetConfig(display, info, GLX_USE_GL, &useGl) == 0 && useGl &&
           glXGetConfig(display, info, GLX_RGBA, &rgba) == 0 && rgba &&
           glXGetConfig(display, info, GLX_DOUBLEBUFFER, &doubleBuffer) == 0 && doubleBuffer &&
           glXGetConfig(display, info, GLX_DEPTH_SIZE, &depthBits) == 0 && depthBits > 0;
}

}  // namespace

bool visualDrawsGl(Display* display, int screen, Visual* visual) {
    XVisualInfo wanted = {};
    wanted.visualid = XVisualIDFromVisual(visual);
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
    const bool draws = found && count > 0 && infoDrawsGl(display, found);
    if (found) XFree(found);
    return draws;
}

bool chooseGlVisual(Display* display, int screen, Visual* preferred, XVisualInfo* chosen) {
    XVisualInfo wanted = {};
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* all = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    const VisualID preferredId = XVisualIDFromVisual(preferred);
    int preferredClass = -1, preferredDepth = -1;
    for (int i = 0; i < count; ++i)
        if (all[i].visualid == preferredId) {
            preferredClass = all[i].c_class;
            preferredDepth = all[i].depth;
        }
    // Score: the preferred visual itself, then one of its class and depth, then any.
    int best = -1, bestScore = -1;
    for (int i = 0; i < count; ++i) {
        if (!infoDrawsGl(display, &all[i])) continue;
        const int score = all[i].visualid == preferredId                                         ? 3
                          : all[i].c_class == preferredClass && all[i].depth == preferredDepth ? 2
                          : all[i].depth == preferredDepth                                       ? 1
                                                                                                 : 0;
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best >= 0) *chosen = all[best];
    if (all) XFree(all);
    return best >= 0;
}

bool createGlSurface(Display* display, int screen, Window saverWindow, Visual* saverVisual, int width, int height) {
    XVisualInfo info;
    if (!chooseGlVisual(display, screen, saverVisual, &info)) {
        std::fprintf(stderr, "faldune: the screen has no double-buffered OpenGL visual with a depth buffer\n");
        return false;
    }
    XSetWindowAttributes attributes = {};
    unsigned long mask = CWBackPixmap | CWBorderPixel;
    attributes.background_pixmap = None;  // GL covers every pixel; no flash of a background
    attributes.border_pixel = 0;
    if (info.visualid != XVisualIDFromVisual(saverVisual)) {
        surface.colormap = XCreateColormap(display, RootWindow(display, screen), info.visual, AllocNone);
        attributes.colormap = surface.colormap;
        mask |= CWColormap;
    }
    surface.window = XCreateWindow(display, saverWindow, 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, info.depth, InputOutput, info.visual, mask,
                                   &attributes);
    surface.context = glXCreateContext(display, &info, nullptr, True);
    if (!surface.context) {
        std::fprintf(stderr, "faldune: cannot create an OpenGL context\n");
        return false;
    }
    XMapWindow(display, surface.window);
    if (!glXMakeCurrent(display, surface.window, surface.context)) {
        std::fprintf(stderr, "faldune: cannot make the OpenGL context current\n");
        return false;
    }
    initGlState();
    setProjection(width, height);
    return true;
}

void resizeGlSurface(Display* display, int width, int height) {
    XResizeWindow(display, surface.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    setProjection(width, height);
}

void swapGlSurface(Display* display) { glXSwapBuffers(display, surface.window); }

void releaseGlSurface(Display* display, bool windowsExist) {
    glXMakeCurrent(display, None, nullptr);
    if (surface.context) glXDestroyContext(display, surface.context);
    if (windowsExist && surface.window) XDestroyWindow(display, surface.window);
    if (surface.colormap) XFreeColormap(display, surface.colormap);
    surface = SurfaceState{};
}

Window glSurfaceWindow() { return surface.window; }
