// The tube in OpenGL immediate mode.
#include "tube/colour_field.h"
#include "tube/gl_api.h"
#include "tube/tube.h"
#include "tube/tube_geometry.h"
#include "tube/tube_state.h"

namespace {
GLbitfield frameClearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

// Ring point `point` of ring `ring`: colour from row point, column ring; depth negated
// so that ring 0 lies farthest away.
inline void emitVertex(const TubeState& tube, int ring, int point) {
    const auto& planes = tube.colourField.frontPlanes;
    glColor4f(planes[RedPlane][point][ring], planes[GreenPlane][point][ring], planes[BluePlane][point][ring], 1.0f);
    const Point3& centre = tube.ringCentres[ring];
    const Point3& offset = tube.ringCircle[point];
    glVertex3f(static_cast<float>(static_cast<double>(centre.x) + offset.x),
               static_cast<float>(static_cast<double>(centre.y) + offset.y), -centre.z);
}
}  // namespace

void setFrameClearsStencil(bool clears) {
    frameClearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (clears ? GL_STENCIL_BUFFER_BIT : 0);
}

namespace {
// A frame of `tube` after `advance` has moved it on: cleared, then drawn inside
// a push and pop of the model-view matrix.
template <typename Advance>
void drawFrameOf(const TubeState& tube, Advance advance) {
    glClear(frameClearMask);
    glPushMatrix();
    advance();
    drawTubeState(tube);
    glPopMatrix();
}
}  // namespace

void drawTubeFrame(float elapsedSeconds) {
    drawFrameOf(tubeState(), [elapsedSeconds] { advanceTube(elapsedSeconds); });
}

void drawTubeFrameState(TubeState& tube, float elapsedSeconds) {
    drawFrameOf(tube, [&tube, elapsedSeconds] { advanceTubeState(tube, elapsedSeconds); });
}

void redrawTubeFrame() { redrawTubeFrameState(tubeState()); }

void redrawTubeFrameState(const TubeState& tube) {
    glClear(frameClearMask);
    drawTubeState(tube);
}

void drawTube() { drawTubeState(tubeState()); }

void drawTubeState(const TubeState& tube) {
    const int points = tube.ringPoints;
    const int rings = tube.ringCount;
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 1.2f);
    glScalef(0.1f, 0.1f, 0.1f);
    for (int ring = 0; ring + 1 < rings; ++ring) {
        glBegin(GL_TRIANGLE_STRIP);
        // The last pair repeats point 0 to close the wall.
        for (int j = 0; j <= points; ++j) {
            const int point = j == points ? 0 : j;
            emitVertex(tube, ring, point);
            emitVertex(tube, ring + 1, point);
        }
        glEnd();
    }
    glPopMatrix();
}
