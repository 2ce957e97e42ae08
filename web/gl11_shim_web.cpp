// The OpenGL 1.1 calls of the animation core, over WebGL (see gl11_shim.h).
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "tube/tube_geometry.h"
#include "web/gl11_shim.h"
#include "web/webgl_lighting.h"

namespace {

// The largest frame the tube draws, in one strip: 149 strips of 302 vertices,
// joined by two repeated vertices between neighbours.
constexpr int kVertexCapacity =
    (kMaxRings - 1) * (2 * kMaxRingPoints + 2) + 2 * (kMaxRings - 2);
constexpr int kModelViewDepth = 32;  // OpenGL's smallest allowed stack depths
constexpr int kProjectionDepth = 2;

// The element at row r and column c is m[c * 4 + r], so a translation sits in m[12] to m[14].
struct Matrix {
    float m[16];  // column-major
};
constexpr Matrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Both stacks have storage for 32 matrices; glPushMatrix is what holds the projection stack to 2.
// top is the index of the current matrix, not a count.
struct MatrixStack {
    Matrix entries[kModelViewDepth];
    int top;
};

struct Shim {
    MatrixStack modelView, projection;
    // Points into this same object, so a copied Shim would still work on the original's stacks.
    MatrixStack* current;
    bool lighting, lightEnabled, colourMaterial;
    GLenum colourMaterialMode;
    float lightAmbient[4], lightDiffuse[4], lightSpecular[4], lightPosition[4];  // position in eye space
    float colour[3];
    unsigned stateVersion;    // changes with anything a batch is drawn with
    LitDrawState batchState;  // what the collected vertices are drawn with
    // The stateVersion at which batchState was taken; glBegin compares the two to tell whether a
    // new strip may join the batch.
    unsigned batchVersion;
    bool inStrip;
    bool stripStarted;  // the current strip has a vertex
    // Counted in vertices; vertex i starts at vertices[i * kLitVertexFloats].
    int count;
    int lastDrawCount;
    float vertices[kVertexCapacity * kLitVertexFloats];
};

Shim shim = {
    {{kIdentity}, 0}, {{kIdentity}, 0}, &shim.modelView, false, false, false, GL_AMBIENT_AND_DIFFUSE,
    {0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 0},  // light 0's initial values
    {1, 1, 1}, 1, {}, 0, false, false, 0, 0, {},
};

Matrix& top() { return shim.current->entries[shim.current->top]; }

// OpenGL's initial material and light model.
constexpr float kMaterialAmbient[3] = {0.2f, 0.2f, 0.2f};
constexpr float kMaterialDiffuse[3] = {0.8f, 0.8f, 0.8f};
constexpr float kMaterialSpecular[3] = {0.0f, 0.0f, 0.0f};
constexpr float kMaterialEmission[3] = {0.0f, 0.0f, 0.0f};
constexpr float kMaterialShininess = 0.0f;
constexpr float kSceneAmbient[3] = {0.2f, 0.2f, 0.2f};
constexpr float kCurrentNormal[3] = {0.0f, 0.0f, 1.0f};  // no glNormal call changes it

void copy3(float* to, const float* from) { std::memcpy(to, from, 3 * sizeof(float)); }

// n times the inverse of the model-view's upper 3x3: the normal in eye space.
void eyeNormal(const Matrix& a, const float* n, float* out) {
    // Multiplying by the cofactors over the determinant is the inverse transpose, without building
    // the inverse. For a uniform scale of 0.1 and the normal (0, 0, 1), c22 is 0.01 and the
    // determinant 0.001, so out[2] is 10. The 3x3 must be invertible.
    const float* m = a.m;
    // Cofactors of the 3x3 (column-major m[0..2], m[4..6], m[8..10]).
    const float c00 = m[5] * m[10] - m[9] * m[6], c01 = m[9] * m[2] - m[1] * m[10], c02 = m[1] * m[6] - m[5] * m[2];
    const float c10 = m[8] * m[6] - m[4] * m[10], c11 = m[0] * m[10] - m[8] * m[2], c12 = m[4] * m[2] - m[0] * m[6];
    const float c20 = m[4] * m[9] - m[8] * m[5], c21 = m[8] * m[1] - m[0] * m[9], c22 = m[0] * m[5] - m[4] * m[1];
    const float determinant = m[0] * c00 + m[4] * c01 + m[8] * c02;
    out[0] = (n[0] * c00 + n[1] * c01 + n[2] * c02) / determinant;
    out[1] = (n[0] * c10 + n[1] * c11 + n[2] * c12) / determinant;
    out[2] = (n[0] * c20 + n[1] * c21 + n[2] * c22) / determinant;
}

// Copies all that a batch depends on, so that later state calls cannot alter vertices already
// collected.
LitDrawState currentDrawState() {
    LitDrawState s = {};
    std::memcpy(s.modelView, shim.modelView.entries[shim.modelView.top].m, sizeof s.modelView);
    std::memcpy(s.projection, shim.projection.entries[shim.projection.top].m, sizeof s.projection);
    s.lighting = shim.lighting;
    s.lightEnabled = shim.lightEnabled;
    eyeNormal(shim.modelView.entries[shim.modelView.top], kCurrentNormal, s.eyeNormal);
    std::memcpy(s.lightPosition, shim.lightPosition, sizeof s.lightPosition);
    copy3(s.lightAmbient, shim.lightAmbient);
    copy3(s.lightDiffuse, shim.lightDiffuse);
    for (int c = 0; c < 3; ++c) s.specularProduct[c] = shim.lightSpecular[c] * kMaterialSpecular[c];
    copy3(s.sceneAmbient, kSceneAmbient);
    copy3(s.materialAmbient, kMaterialAmbient);
    copy3(s.materialDiffuse, kMaterialDiffuse);
    copy3(s.materialEmission, kMaterialEmission);
    s.shininess = kMaterialShininess;
    const GLenum mode = shim.colourMaterialMode;
    // The mode has an effect only while GL_COLOR_MATERIAL is enabled. With GL_DIFFUSE, for
    // instance, the diffuse flag is set and the ambient one stays clear.
    s.colourIsAmbient = shim.colourMaterial && (mode == GL_AMBIENT || mode == GL_AMBIENT_AND_DIFFUSE);
    s.colourIsDiffuse = shim.colourMaterial && (mode == GL_DIFFUSE || mode == GL_AMBIENT_AND_DIFFUSE);
    return s;
}

// Draws with the state saved at glBegin, not the present one, which is why most state calls need
// not draw first. An empty batch returns early and leaves lastDrawCount at the last real draw.
void drawCollected() {
    if (shim.count == 0) return;
    drawLitStrip(shim.batchState, shim.vertices, shim.count);
    shim.lastDrawCount = shim.count;
    shim.count = 0;
}

// Does not check for room: glVertex3f makes sure of it before calling.
void append(const float* vertex) {
    std::memcpy(&shim.vertices[shim.count * kLitVertexFloats], vertex, kLitVertexFloats * sizeof(float));
    ++shim.count;
}

// Versions are compared just for equality, so it does not matter which setting changed. Setting a
// value to what it already was also counts as a change and splits the batch.
void stateChanged() { ++shim.stateVersion; }

// Replaces the top matrix by top times `by`, so `by` reaches the vertices first, as in OpenGL. The
// copy is needed because the product overwrites elements that later sums still read.
void multiply(const Matrix& by) {
    Matrix& a = top();
    const Matrix before = a;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += before.m[k * 4 + row] * by.m[column * 4 + k];
            a.m[column * 4 + row] = sum;
        }
    stateChanged();
}

void setCapability(GLenum capability, bool enabled) {
    switch (capability) {
        case GL_LIGHTING: shim.lighting = enabled; break;
        case GL_LIGHT0: shim.lightEnabled = enabled; break;
        case GL_COLOR_MATERIAL: shim.colourMaterial = enabled; break;
        case GL_DEPTH_TEST:
            // The depth test is WebGL's own state and not part of batchState, so waiting vertices
            // must be drawn under the old setting first.
            drawCollected();
            webglSetCapability(capability, enabled);
            return;
        default: return;  // nothing else the core enables
    }
    stateChanged();
}

}  // namespace

bool startGl11Shim() { return startLitDrawing(kVertexCapacity); }
void finishGl11Frame() { drawCollected(); }
int gl11VerticesInLastDraw() { return shim.lastDrawCount; }

void glEnable(GLenum capability) { setCapability(capability, true); }
void glDisable(GLenum capability) { setCapability(capability, false); }
void glShadeModel(GLenum) {}              // smooth shading is what the shader does
void glHint(GLenum, GLenum) {}            // WebGL always interpolates in perspective
void glColorMaterial(GLenum, GLenum mode) {  // both faces: the back is lit as the front
    shim.colourMaterialMode = mode;
    stateChanged();
}

void glLightfv(GLenum light, GLenum name, const GLfloat* values) {
    if (light != GL_LIGHT0) return;
    switch (name) {
        case GL_AMBIENT: std::memcpy(shim.lightAmbient, values, 4 * sizeof(float)); break;
        case GL_DIFFUSE: std::memcpy(shim.lightDiffuse, values, 4 * sizeof(float)); break;
        case GL_SPECULAR: std::memcpy(shim.lightSpecular, values, 4 * sizeof(float)); break;
        case GL_POSITION: {  // kept in eye space, as the model-view matrix of this moment puts it
            const float* m = shim.modelView.entries[shim.modelView.top].m;
            // A full matrix product, so a position with w = 0, a direction, is turned and scaled
            // but not moved: the translation column is multiplied by 0.
            for (int row = 0; row < 4; ++row)
                shim.lightPosition[row] = m[row] * values[0] + m[4 + row] * values[1] + m[8 + row] * values[2] +
                                          m[12 + row] * values[3];
            break;
        }
        default: return;
    }
    stateChanged();
}

// This call and the next four act on WebGL at once, while collected vertices are still waiting.
// Drawing those first keeps the caller's order; otherwise a glClear would run before the vertices
// issued ahead of it.
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    drawCollected();
    webglClearColor(red, green, blue, alpha);
}
void glClearDepth(GLclampd depth) {
    drawCollected();
    webglClearDepth(static_cast<float>(depth));
}
void glDepthFunc(GLenum function) {
    drawCollected();
    webglDepthFunc(function);
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    drawCollected();
    webglViewport(x, y, width, height);
}
void glClear(GLbitfield mask) {
    drawCollected();
    webglClear(mask);
}

// Choosing a stack changes no matrix, so the batch can go on. Other modes leave the choice as it
// was.
void glMatrixMode(GLenum mode) {
    if (mode == GL_MODELVIEW) shim.current = &shim.modelView;
    if (mode == GL_PROJECTION) shim.current = &shim.projection;
}
void glLoadIdentity() {
    top() = kIdentity;
    stateChanged();
}
// The new top equals the old one, so no state change is recorded here, whereas glPopMatrix records
// one because it may bring back a different matrix.
void glPushMatrix() {
    MatrixStack& stack = *shim.current;
    const int depth = &stack == &shim.projection ? kProjectionDepth : kModelViewDepth;
    if (stack.top + 1 == depth) return;  // a stack overflow changes nothing
    stack.entries[stack.top + 1] = stack.entries[stack.top];
    ++stack.top;
}
void glPopMatrix() {
    if (shim.current->top == 0) return;  // nor does an underflow
    --shim.current->top;
    stateChanged();
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    float* m = top().m;
    // The top matrix times a translation differs only in its last column, and each row reads just
    // its own elements, so it can be done in place.
    for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    stateChanged();
}
// Scales the first three columns and leaves the translation column alone: later vertices are
// scaled before they are moved.
void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    float* m = top().m;
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
    stateChanged();
}

// Multiplies into whichever stack is current, so GL_PROJECTION should be selected first. Arguments
// that would divide by zero leave the matrix unchanged. With zNear 1 and zFar 3, m[10] is -2 and
// m[14] is -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1, the two ends of the depth
// range.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double halfAngle = fovy * 0.5 * 3.14159265358979323846 / 180.0;
    const double depth = zFar - zNear;
    if (depth == 0.0 || std::sin(halfAngle) == 0.0 || aspect == 0.0) return;
    const double focal = std::cos(halfAngle) / std::sin(halfAngle);
    Matrix perspective = {};
    perspective.m[0] = static_cast<float>(focal / aspect);
    perspective.m[5] = static_cast<float>(focal);
    perspective.m[10] = static_cast<float>(-(zFar + zNear) / depth);
    perspective.m[11] = -1.0f;
    perspective.m[14] = static_cast<float>(-2.0 * zNear * zFar / depth);
    multiply(perspective);
}

void glBegin(GLenum mode) {
    // Strips share one draw call as long as no state changed between them. The first strip of a
    // batch fixes the state for all that join it.
    if (shim.count > 0 && shim.batchVersion != shim.stateVersion) drawCollected();
    if (shim.count == 0) {
        shim.batchState = currentDrawState();
        shim.batchVersion = shim.stateVersion;
    }
    // Vertices of any other primitive are dropped by glVertex3f.
    shim.inStrip = mode == GL_TRIANGLE_STRIP;
    shim.stripStarted = false;
}
void glEnd() { shim.inStrip = false; }
// Colour is stored with each vertex, so changing it does not split the batch.
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat) {
    shim.colour[0] = red;
    shim.colour[1] = green;
    shim.colour[2] = blue;
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (!shim.inStrip) return;
    const float vertex[kLitVertexFloats] = {x, y, z, shim.colour[0], shim.colour[1], shim.colour[2]};
    if (!shim.stripStarted) {
        // A new strip: first make room for it and the join, then repeat the last
        // vertex so far and this one, which joins the strips by empty triangles.
        if (shim.count + 3 > kVertexCapacity) drawCollected();
        // Strips A B C D and E F G H become A B C D D E E F G H; the triangles across the join
        // have a repeated corner and cover nothing. After a strip of even length the next starts
        // at an even index, so its triangles keep their winding.
        if (shim.count > 0) {
            float last[kLitVertexFloats];
            std::memcpy(last, &shim.vertices[(shim.count - 1) * kLitVertexFloats], sizeof last);
            append(last);
            append(vertex);
        }
        shim.stripStarted = true;
    } else if (shim.count == kVertexCapacity) {
        // Full in mid-strip: draw, then carry the strip on from its last two vertices.
        float carried[2 * kLitVertexFloats];
        // The next triangle needs the two vertices before it, and drawCollected resets the count,
        // so they are saved first. kVertexCapacity is even, so the carried strip keeps its winding
        // too. batchState stays valid, as drawing does not touch it.
        std::memcpy(carried, &shim.vertices[(shim.count - 2) * kLitVertexFloats], sizeof carried);
        drawCollected();
        append(carried);
        append(carried + kLitVertexFloats);
    }
    append(vertex);
}
