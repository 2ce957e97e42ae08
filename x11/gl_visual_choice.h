#pragma once
// Which of a screen's visuals the OpenGL surface takes: one that draws what the
// tube needs (RGBA, double-buffered, a depth buffer) and nothing it does not. A
// stencil buffer costs time even unused (its depth half cannot be cleared
// alone), multisampling multiplies the fill, an accumulation buffer takes
// memory. Pure: the X11 side reads the traits from GLX.

struct GlVisualTraits {
    unsigned long id;
    int visualClass;  // TrueColor, DirectColor, ...
    int depth;        // bits per pixel of the X visual
    bool drawsGl;     // GLX_USE_GL, RGBA, double-buffered, main plane
    int depthBits, stencilBits, accumBits, samples;
};

// The index in `visuals` of the one to draw with, or -1 if none draws GL with a
// depth buffer. In order of weight: the class and depth of the visual `preferred`
// (the window's own), else its depth; no multisampling; no stencil; no
// accumulation buffer; a depth buffer of 24 bits or more (as many as up to 24);
// the preferred visual itself; the first in the server's order.
int chooseGlVisualIndex(const GlVisualTraits* visuals, int count, unsigned long preferred);
