// Stand-in for the OpenGL entry points the tube draws with. TODO: record the calls.
#include "tube/gl_api.h"

extern "C" {
void glClear(GLbitfield) {}
}
