#include "sim/sim_options.h"

#include <cstring>

bool parseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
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
        *error = "bad argument for --frame-ms: " + range;
        return false;
    }
    return true;
}
