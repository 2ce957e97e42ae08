// The tube in OpenGL immediate mode.
#include "tube/colour_field.h"
#include "tube/gl_api.h"
#include "tube/tube.h"
#include "tube/tube_geometry.h"

namespace {
// Ring point `point` of ring `ring`: colour from row point, column ring; depth negated
// so that ring 0 lies farthest away.
inline void emitVertex(int ring, int point) {
    const auto& planes = colourField.frontPlanes;
    glColor4f(planes[RedPlane][point][ring], planes[GreenPlane][point][ring], planes[BluePlane][point][ring], 1.0f);
    const Point3& centre = ringCentres[ring];
    const Point3& offset = ringCircle[point];
    glVertex3f(static_cast<float>(static_cast<double>(centre.x) + offset.x),
               static_cast<float>(static_cast<double>(centre.y) + offset.y), -centre.z);
}
}  // namespace

void drawTubeFrame(float elapsedSeconds) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    advanceTube(elapsedSeconds);
    drawTube();
    glPopMatrix();
}

void drawTube() {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 1.2f);
    glScalef(0.1f, 0.1f, 0.1f);
    for (int ring = 0; ring + 1 < ringCount; ++ring) {
        glBegin(GL_TRIANGLE_STRIP);
        // The last pair repeats point 0 to close the wall.
        for (int j = 0; j <= ringPoints; ++j) {
            const int point = j == ringPoints ? 0 : j;
            emitVertex(ring, point);
            emitVertex(ring + 1, point);
        }
        glEnd();
    }
    glPopMatrix();
}
