// OpenGL entry points that do nothing, so a benchmark sees only the program's own work.
#include "tube/gl_api.h"

extern "C" {
void glClear(GLbitfield) {}
void glPushMatrix() {}
void glPopMatrix() {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glScalef(GLfloat, GLfloat, GLfloat) {}
void glBegin(GLenum) {}
void glEnd() {}
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glVertex3f(GLfloat, GLfloat, GLfloat) {}
}
