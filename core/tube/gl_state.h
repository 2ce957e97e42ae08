#pragma once
// The fixed OpenGL state and the projection the tube is drawn with, the same in every shell.
// Each needs the surface's context current.

// Smooth shading, depth test, colour material, light 0, perspective hint.
void initGlState();

// Light 0: a point light on the viewing axis, 50 units behind the eye.
void setupLight();

// Viewport over the whole surface; 45-degree vertical field of view, depth 1..100.
void setProjection(int width, int height);
