#include "tube/gl_state.h"

#include "tube/gl_api.h"
#if defined(_WIN32) && !defined(CALLBACK)
#define CALLBACK __stdcall  // the Windows GLU header needs this one more macro of windows.h
#endif
#include <GL/glu.h>

void initGlState() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_COLOR_MATERIAL);
    // The current colour of each vertex is both faces' ambient and diffuse reflectance.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    setupLight();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void setupLight() {
    static const GLfloat kAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const GLfloat kDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const GLfloat kSpecular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    // Set while the model-view matrix is the identity: a point light on the
    // viewing axis, 50 units behind the eye, fixed relative to the viewer.
    static const GLfloat kPosition[4] = {0.0f, 0.0f, 50.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular);
    glLightfv(GL_LIGHT0, GL_POSITION, kPosition);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

void setProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
