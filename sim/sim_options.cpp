#include "sim/sim_options.h"

#include <cstring>

const char* const kSimUsage =
    "usage: faldune-sim [--start SECONDS.MMM] [--values R,G,B,X,Y,C] [--frame-ms LIST] [--dump FILE]\n"
    "\n"
    "Runs the animation core without a window, exactly as the saver would for this\n"
    "start, these settings and these frame clock readings, and prints its digest.\n"
    "\n"
    "  --start SECONDS.MMM   the clock reading at the start (default 1700000000.000);\n"
    "                        its whole seconds seed the colours\n"
    "  --values R,G,B,X,Y,C  the six slider values Red, Green, Blue, XRes, YRes, Colour,\n"
    "                        each held in 0..150 (default 150,150,150,75,75,75)\n"
    "  --frame-ms LIST       the frame clock readings, comma-separated milliseconds after\n"
    "                        the start (default 0,16,33,50)\n"
    "  --dump FILE           writes the final front colour planes to FILE as little-endian\n"
    "                        32-bit floats, in the order of the field digest\n"
    "  --help                prints this text\n"
    "\n"
    "The digest: once, at the start,\n"
    "  tube points=P rings=N\n"
    "    points     points on each ring, 30..150 (from XRes)\n"
    "    rings      rings along the tube, 30..150 (from YRes)\n"
    "  rates injection=R,G,B relax=R,G,B\n"
    "    injection  per colour, the rate of the swing of the amount poured in past the last ring\n"
    "    relax      per colour, the rate of the swing of the relaxation's divisor\n"
    "then one line per frame clock reading,\n"
    "  frame F t=T phase=D centres=HEX field=HEX\n"
    "    frame      the frame's number, from 1\n"
    "    t          seconds since the start, as the saver computes them (a float)\n"
    "    phase      the twist's phase after the frame, whole degrees -359..359\n"
    "    centres    FNV-1a 64-bit digest of the ring centres' x and y floats\n"
    "    field      FNV-1a 64-bit digest of the front colour planes, red, green, blue: in\n"
    "               each, every ring point's row of the rings and the column past them\n"
    "Floats print with 9 significant digits, which tells any two floats apart: two runs\n"
    "compute the same frames, bit for bit, exactly when they print the same lines.\n"
    "\n"
    "Exit code: 0; 1 if the dump cannot be written; 2 for a bad argument.\n";

bool parseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (!std::strcmp(option, "--help") || !std::strcmp(option, "-h")) {
            *options = SimOptions{};  // nothing runs: what came before is dropped, not half checked
            options->help = true;
            return true;
        }
        const bool known = !std::strcmp(option, "--start") || !std::strcmp(option, "--values") ||
                           !std::strcmp(option, "--frame-ms") || !std::strcmp(option, "--dump");
        if (!known) {
            *error = std::string(std::strncmp(option, "--", 2) ? "unexpected argument" : "unknown option") + " '" +
                     option + "'";
            return false;
        }
        if (i + 1 == argc) {
            *error = std::string("option ") + option + " needs a value";
            return false;
        }
        const char* text = argv[++i];
        if (!std::strcmp(option, "--start")) {
            if (!parseReplayStart(text, &options->startMilliseconds)) {
                *error = badArgumentMessage(option, text, kReplayStartForm);
                return false;
            }
        } else if (!std::strcmp(option, "--values")) {
            if (!parseReplayValues(text, &options->values)) {
                *error = badArgumentMessage(option, text, kReplayValuesForm);
                return false;
            }
        } else if (!std::strcmp(option, "--frame-ms")) {
            if (!parseReplayFrames(text, &options->frameOffsets)) {
                *error = badArgumentMessage(option, text, kReplayFramesForm);
                return false;
            }
        } else {
            if (!*text) {
                *error = badArgumentMessage(option, text, "a file name");
                return false;
            }
            options->dumpPath = text;
        }
    }
    std::string range;
    if (!replayFramesReadable(*options, &range)) {
        *error = badArgumentMessage("--frame-ms", range);
        return false;
    }
    return true;
}
