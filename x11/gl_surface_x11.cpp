/*
 * Picks a visual, makes the child window that GL draws into, and holds its context until release.
 * createGlSurface comes first: it calls chooseGlVisual, which turns each of the screen's visuals
 * into plain traits for the chooser, then keeps the window, context and any colormap in `surface`.
 * Resizing, swapping and releasing take their handles from that one static object, so the process
 * has a single surface at a time.
 */
#include "x11/gl_surface_x11.h"

#include <GL/glx.h>
#include <cstdio>
#include <vector>

#include "tube/gl_state.h"
#include "tube/tube.h"
#include "x11/gl_visual_choice.h"

namespace {

struct SurfaceState {
    Window window;
    GLXContext context;
    Colormap colormap;  // made only when the surface's visual is not the saver window's
};
SurfaceState surface;

int glxValue(Display* display, XVisualInfo* info, int attribute) {
    int value = 0;
    return glXGetConfig(display, info, attribute, &value) == 0 ? value : 0;  // 0 where GLX lacks the attribute
}

GlVisualTraits readTraits(Display* display, XVisualInfo* info) {
    GlVisualTraits traits = {};
    traits.id = info->visualid;
    traits.visualClass = info->c_class;
    traits.depth = info->depth;
    // A failed query also reads as 0, which for GLX_LEVEL would pass as the main plane; the
    // GLX_USE_GL test ahead of it already drops visuals that cannot draw GL.
    traits.drawsGl = glxValue(display, info, GLX_USE_GL) && glxValue(display, info, GLX_RGBA) &&
                     glxValue(display, info, GLX_DOUBLEBUFFER) && glxValue(display, info, GLX_LEVEL) == 0;
    traits.depthBits = glxValue(display, info, GLX_DEPTH_SIZE);
    traits.stencilBits = glxValue(display, info, GLX_STENCIL_SIZE);
    traits.accumBits = glxValue(display, info, GLX_ACCUM_RED_SIZE) + glxValue(display, info, GLX_ACCUM_GREEN_SIZE) +
                       glxValue(display, info, GLX_ACCUM_BLUE_SIZE) + glxValue(display, info, GLX_ACCUM_ALPHA_SIZE);
    traits.samples = glxValue(display, info, GLX_SAMPLES);
    return traits;
}

}  // namespace

bool chooseGlVisual(Display* display, int screen, Visual* preferred, XVisualInfo* chosen) {
    XVisualInfo wanted = {};
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* all = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    std::vector<GlVisualTraits> traits;
    for (int i = 0; i < count; ++i) traits.push_back(readTraits(display, &all[i]));
    // The traits stand in the same order as `all`, so the index fits both. The chosen entry is
    // copied out before XFree releases the array.
    const int best = chooseGlVisualIndex(traits.data(), count, XVisualIDFromVisual(preferred));
    if (best >= 0) *chosen = all[best];
    if (all) XFree(all);
    return best >= 0;
}

// A false return leaves whatever was already made in `surface`, where releaseGlSurface can still
// find it.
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
    // A window whose visual differs from its parent's cannot inherit the parent's colormap:
    // XCreateWindow would fail with BadMatch. The border pixel is set above for the same reason,
    // as a differing depth rules out the inherited border.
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
    setFrameClearsStencil(glxValue(display, &info, GLX_STENCIL_SIZE) > 0);
    return true;
}

void resizeGlSurface(Display* display, int width, int height) {
    XResizeWindow(display, surface.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    setProjection(width, height);
}

void swapGlSurface(Display* display) { glXSwapBuffers(display, surface.window); }

// Unbinds the context first, because GLX puts off destroying one that is still current. A window
// that went with its host must not be destroyed again, but the colormap belongs to no window and
// is freed either way.
void releaseGlSurface(Display* display, bool windowsExist) {
    glXMakeCurrent(display, None, nullptr);
    if (surface.context) glXDestroyContext(display, surface.context);
    if (windowsExist && surface.window) XDestroyWindow(display, surface.window);
    if (surface.colormap) XFreeColormap(display, surface.colormap);
    surface = SurfaceState{};
}

Window glSurfaceWindow() { return surface.window; }
