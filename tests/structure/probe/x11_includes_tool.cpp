// Must not compile with the X11 front end's include path: the shell links no
// tool, so it reaches none of faldune-sim's headers.
#include "x11/hack_options.h"
#include "sim/sim_options.h"
