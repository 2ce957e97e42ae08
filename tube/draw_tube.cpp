/*
 * Clears the colour and depth buffers when a frame is drawn.
 */
#include "tube/draw_tube.h"

#include "tube/gl_api.h"

void drawTubeFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // TODO
}

void drawTube() {}
