/*
 * Turns the command line into a SimOptions and builds the help text from that struct's own
 * defaults, so a changed default shows up in the help by itself. Parsing walks the arguments in
 * option and value pairs, hands the replay values to their parsers and stops at the first bad one.
 * Results go straight into the caller's struct, so after a failure it may hold the options read
 * before the bad one.
 */
#include "sim/sim_options.h"

#include <cstring>

#include "tube/tube_digest.h"

namespace {
// Puts a comma before each element but the first, so 0, 40, 80 gives "0,40,80" and a count of 0
// gives an empty text.
std::string listText(const std::int64_t* values, std::size_t count) {
    std::string text;
    for (std::size_t k = 0; k < count; ++k) text += (k ? "," : "") + std::to_string(values[k]);
    return text;
}
}  // namespace

std::string simUsage() {
    const SimOptions defaults;
    const std::int64_t start = defaults.startMilliseconds;
    std::string milliseconds = std::to_string(start % 1000);
    // Pads to three digits: a start of 12005 leaves "5", which becomes "005" and prints as 12.005,
    // not 12.5. The default must not be negative, or a remainder such as "-500" would make the
    // unsigned pad count wrap.
    milliseconds.insert(0, 3 - milliseconds.size(), '0');
    std::int64_t values[SettingCount];
    for (int k = 0; k < SettingCount; ++k) values[k] = defaults.values[k];
    return "usage: faldune-sim [--start SECONDS.MMM] [--values R,G,B,X,Y,C] [--frame-ms LIST] [--dump FILE]\n"
           "\n"
           "Runs the animation core without a window, exactly as the saver would for this\n"
           "start, these settings and these frame clock readings, and prints its digest.\n"
           "\n"
           "  --start SECONDS.MMM   the clock reading at the start (default " +
           std::to_string(start / 1000) + "." + milliseconds +
           ");\n"
           "                        its whole seconds seed the colours\n"
           "  --values R,G,B,X,Y,C  the six slider values Red, Green, Blue, XRes, YRes, Colour,\n"
           "                        each held in 0..150 (default " +
           listText(values, SettingCount) +
           ")\n"
           "  --frame-ms LIST       the frame clock readings, comma-separated milliseconds after\n"
           "                        the start (default " +
           listText(defaults.frameOffsets.data(), defaults.frameOffsets.size()) +
           ")\n"
           "  --dump FILE           writes the final front colour planes to FILE as little-endian\n"
           "                        32-bit floats, in the order of the field digest\n"
           "  --help                prints this text\n"
           "\n" +
           kDigestLinesText +
           "\n"
           "Exit code: 0; 1 if the dump cannot be written; 2 for a bad argument.\n";
}

bool parseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        // Tested only where an option may stand: in "--dump --help" the second word is taken as
        // the file name.
        if (!std::strcmp(option, "--help") || !std::strcmp(option, "-h")) {
            *options = SimOptions{};  // nothing runs: what came before is dropped, not half checked
            options->help = true;
            return true;
        }
        // Checked before the value is looked for, so a misspelt last option is reported as unknown
        // and not as lacking a value.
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
        // Steps over the value too, so the next round starts at an option.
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
            // Keeps the pointer, not a copy: the argv strings must outlive the options.
            options->dumpPath = text;
        }
    }
    // Waits until the loop is done because the check takes the options as a whole, and --start may
    // come after --frame-ms.
    std::string range;
    if (!replayFramesReadable(*options, &range)) {
        *error = badArgumentMessage("--frame-ms", range);
        return false;
    }
    return true;
}
