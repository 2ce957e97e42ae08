/*
 * Yields Invalid with no window handle, whatever the arguments.
 */
#include "saverlib/command_line.h"

SaverCommand parseCommandLine(const char* /*arguments*/) {
    return SaverCommand{SaverMode::Invalid, false, 0, false};  // TODO
}
