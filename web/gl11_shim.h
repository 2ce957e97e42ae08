#pragma once
// OpenGL 1.1 for the animation core in a browser, where only WebGL exists: the
// calls the core makes (and gluPerspective) are defined here, over WebGL. The
// fixed-function state the core sets (matrix stacks, light 0, colour material)
// is kept here; the vertices between glBegin and glEnd are collected and drawn,
// a whole frame in one draw call, by one shader that lights each vertex as the
// fixed pipeline does. What WebGL has itself (clear, viewport, depth test) is
// passed straight through, after the vertices collected so far are drawn.
//
// Kept as OpenGL 1.1 has it, and so not as a shader would like it: the normal is
// OpenGL's initial (0, 0, 1), carried into eye space by the inverse transpose of
// the model-view matrix and never normalised (GL_NORMALIZE is off), so under the
// core's scale of 0.1 it is (0, 0, 10).
//
// Supported: triangle strips, smooth shading, light 0 (ambient, diffuse,
// specular, position; no spot, no attenuation), colour material for ambient and
// diffuse reflectance. The canvas has no alpha channel, so vertex alpha is dropped.

// Compiles the shader and makes the vertex buffer in the current WebGL context.
// False when the context cannot (the shell then says so on the page).
bool startGl11Shim();

// Draws what was collected since the last draw: the end of a frame, before the
// browser shows it.
void finishGl11Frame();

// Vertices in the latest draw call, the joins between strips included.
int gl11VerticesInLastDraw();
