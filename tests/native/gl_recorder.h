#pragma once
// Records the OpenGL calls the tube makes, in order, in a fixed buffer (so
// recording itself never allocates).
#include <cstddef>

enum class GlOp { Clear, PushMatrix, PopMatrix, Translate, Scale, Begin, End, Colour, Vertex };

struct GlCall {
    GlOp op;
    unsigned int mode;  // glClear's mask or glBegin's primitive
    float v[4];         // the call's float arguments
};

void glRecorderReset();
std::size_t glRecorderCount();
bool glRecorderOverflowed();
const GlCall& glRecorderCall(std::size_t index);
