#pragma once
// The WebGL side of the OpenGL 1.1 shim: one program that transforms and lights
// vertices as the fixed pipeline does, one vertex buffer, and the calls that pass
// straight through to WebGL.

// Floats per vertex in the buffer: x, y, z as given, then red, green, blue.
constexpr int kLitVertexFloats = 6;

// Everything a batch of vertices is drawn with: the fixed-function state at the
// batch's first glBegin, in eye space where OpenGL keeps it there.
struct LitDrawState {
    float modelView[16];   // column-major, as OpenGL keeps matrices
    float projection[16];
    bool lighting;         // GL_LIGHTING; without it the vertex colour is the colour
    bool lightEnabled;     // GL_LIGHT0
    float eyeNormal[3];    // the current normal in eye space, not normalised
    float lightPosition[4];
    float lightAmbient[3];
    float lightDiffuse[3];
    float specularProduct[3];  // light specular times material specular
    float sceneAmbient[3];
    float materialAmbient[3];
    float materialDiffuse[3];
    float materialEmission[3];
    float shininess;
    bool colourIsAmbient;  // colour material: the vertex colour is the ambient reflectance
    bool colourIsDiffuse;  // ... and the diffuse one
};

// Program and a buffer of `capacity` vertices; false if the program does not build.
bool startLitDrawing(int capacity);

// One draw call of `count` vertices (kLitVertexFloats each) as one triangle strip.
void drawLitStrip(const LitDrawState& state, const float* vertices, int count);

// Straight through to WebGL.
void webglClear(unsigned mask);
void webglClearColor(float red, float green, float blue, float alpha);
void webglClearDepth(float depth);
void webglDepthFunc(unsigned function);
void webglViewport(int x, int y, int width, int height);
void webglSetCapability(unsigned capability, bool enabled);
