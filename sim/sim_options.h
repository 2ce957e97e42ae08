#pragma once
// faldune-sim's command line:
//   faldune-sim [--start SECONDS.MMM] [--values R,G,B,X,Y,C] [--frame-ms LIST] [--dump FILE]
//   faldune-sim --help
#include <string>

#include "replay/replay_clock.h"
#include "settings/settings.h"

// The start reading and the frame readings, the slider values, and the dump.
struct SimOptions : ReplayClock {
    SliderValues values = defaultSliderValues();  // slider values, held in 0..150
    const char* dumpPath = nullptr;  // where to write the final front planes, or none
    bool help = false;  // --help: print the usage and run nothing
};

// The usage text that --help prints: the options with their defaults, and what
// each field of the digest lines means (kDigestLinesText).
std::string simUsage();

// Reads argv[1..argc-1] into `options`; a --help where an option may stand
// ends the reading, with the defaults and `help` set. Every frame reading that it accepts is
// a clock reading (0..2^31-1 whole seconds). On a bad argument it returns false
// and sets `error` to a one-line message naming it, without a program prefix.
bool parseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error);
