// Compiles with the tube's include path: what a tube file may include.
#include "settings/settings.h"
#include "tube/tube.h"
