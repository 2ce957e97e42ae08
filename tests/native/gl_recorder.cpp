// Stand-in for the OpenGL entry points the tube draws with: each call is recorded.
#include "gl_recorder.h"

#include "tube/gl_api.h"

namespace {
// Enough for the largest tube: 149 strips of 302 colour and vertex pairs.
constexpr std::size_t kCapacity = 200000;
// One frame of the largest tube makes 149 * 302 * 2 = 89,996 colour and vertex calls, so it fills
// less than half of this.
GlCall calls[kCapacity];
std::size_t callCount = 0;
bool overflowed = false;

// Once the buffer is full, the first kCapacity calls stay intact and later ones are dropped; the
// flag is the only trace of them.
void record(GlOp op, unsigned int mode, float a = 0, float b = 0, float c = 0, float d = 0) {
    if (callCount == kCapacity) {
        overflowed = true;
        return;
    }
    calls[callCount++] = GlCall{op, mode, {a, b, c, d}};
}
}  // namespace

// Old entries stay in the array until new calls overwrite them.
void glRecorderReset() {
    callCount = 0;
    overflowed = false;
}
std::size_t glRecorderCount() { return callCount; }
bool glRecorderOverflowed() { return overflowed; }
// There is no bounds check: index must be below glRecorderCount().
const GlCall& glRecorderCall(std::size_t index) { return calls[index]; }

extern "C" {
void glClear(GLbitfield mask) { record(GlOp::Clear, mask); }
void glPushMatrix() { record(GlOp::PushMatrix, 0); }
void glPopMatrix() { record(GlOp::PopMatrix, 0); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { record(GlOp::Translate, 0, x, y, z); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { record(GlOp::Scale, 0, x, y, z); }
void glBegin(GLenum mode) { record(GlOp::Begin, mode); }
void glEnd() { record(GlOp::End, 0); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record(GlOp::Colour, 0, r, g, b, a); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { record(GlOp::Vertex, 0, x, y, z); }
}
