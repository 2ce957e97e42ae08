#pragma once
// One tube frame in OpenGL immediate mode.

// Clear, step the colour field, twist, draw.
void drawTubeFrame();

// The tube as ringCount - 1 coloured triangle strips.
void drawTube();
