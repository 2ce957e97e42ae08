#pragma once
// The animation core as every shell drives it. The shell owns the window, the
// loop and the clock; it starts the tube once per saver window and hands in the
// frame time, seconds since its start reading, on every frame. The tube takes
// nothing else: no setting, no clock, no global of a shell. Its state is read
// through tube/tube_state.h.
#include <cstdint>

#include "frame/frame_clock.h"
#include "settings/settings.h"

// Builds the tube from the six slider values (0..150): their fractions, its own
// generator seeded with `seed` (a saver seeds with its start reading's whole
// seconds), the base circle, the counts, the colour rates and the ring shape.
// Keeps the colour field's planes and the twist phase from any earlier tube.
void startTube(std::uint32_t seed, const SliderValues& values);

// The seed of a saver run whose start reading is `start`: its whole seconds, so
// that one start second gives one animation in every shell.
inline std::uint32_t tubeSeed(const TimeStamp& start) { return static_cast<std::uint32_t>(start.seconds); }

// One frame of motion at `elapsedSeconds`: a colour field step, then the twist.
// No OpenGL.
void advanceTube(float elapsedSeconds);

// One frame through the current OpenGL context: clears colour and depth, then
// advances and draws the tube inside a push and pop of the model-view matrix.
void drawTubeFrame(float elapsedSeconds);

// The latest frame again, not advanced: the same clear as drawTubeFrame's, then
// drawTube. For a surface that must be drawn anew while the animation stands
// (a held replay, a resize with no frame due).
void redrawTubeFrame();

// Whether drawTubeFrame's clear takes the stencil buffer too (default: no). A
// shell whose surface came with a stencil buffer sets it: a combined
// depth-stencil buffer then clears in one write, where clearing only its depth
// part reads, masks and writes back every pixel.
void setFrameClearsStencil(bool clears);

// The tube as ringCount - 1 coloured triangle strips, as the latest frame left it.
void drawTube();
