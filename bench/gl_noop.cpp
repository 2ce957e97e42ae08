// OpenGL entry points that do nothing, so a benchmark sees only the program's own work.
#include "tube/gl_api.h"

extern "C" {
void glClear(GLbitfield) {}
}
