// Must not compile with the tube's include path: the tube includes no shell.
#include "tube/tube.h"
#include "saver/banner_win32.h"
