/*
 * Reads the saver's command line in two steps: argumentsAfterProgramName skips the program's name,
 * then parseCommandLine takes the mode from the first letter and, for modes that can have one, a
 * window handle from the text behind it.
 */
#include "saverlib/command_line.h"

namespace {

constexpr std::uintptr_t kLargestHandle = 0xFFFFFFFFu;  // handles are 32 bits wide

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads an optional window handle after the mode letter: blanks or one ':',
// then decimal digits only, then nothing but blanks. Anything else, or a
// number too large for a handle, is no handle.
bool parseHandle(const char* text, std::uintptr_t* handle) {
    if (*text == ':') ++text;
    while (isBlank(*text)) ++text;
    if (*text < '0' || *text > '9') return false;
    std::uintptr_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const std::uintptr_t digit = static_cast<std::uintptr_t>(*text - '0');
        // Tests before multiplying, so value cannot overflow: after 429496729 a digit 5 still fits
        // and gives 4294967295, while a 6 is refused.
        if (value > (kLargestHandle - digit) / 10) return false;
        value = value * 10 + digit;
    }
    while (isBlank(*text)) ++text;
    if (*text != '\0') return false;
    *handle = value;
    return true;
}

}  // namespace

const char* argumentsAfterProgramName(const char* commandLine) {
    const char* text = commandLine ? commandLine : "";
    bool quoted = false;
    // A blank inside quotes belongs to the program's path. The result points at the blank that
    // ended the name, which parseCommandLine skips.
    for (; *text != '\0' && (quoted || !isBlank(*text)); ++text) {
        if (*text == '"') quoted = !quoted;
    }
    return text;
}

SaverCommand parseCommandLine(const char* arguments) {
    SaverCommand command{SaverMode::Invalid, false, 0, false};
    const char* text = arguments ? arguments : "";
    while (isBlank(*text) || *text == '-' || *text == '/') ++text;

    switch (*text) {
        // Only an empty argument list sets ownerless; a plain "c" leaves it false.
        case '\0':
            command.mode = SaverMode::Configure;
            command.ownerless = true;
            return command;
        case 's': case 'S':
            command.mode = SaverMode::FullScreen;
            return command;
        case 'p': case 'P': case 'l': case 'L':
            command.mode = SaverMode::Preview;
            break;
        case 'c': case 'C':
            command.mode = SaverMode::Configure;
            break;
        case 'a': case 'A':
            command.mode = SaverMode::ChangePassword;
            break;
        default:
            return command;
    }
    // A malformed handle leaves the mode standing, with hasWindow false and window still 0.
    command.hasWindow = parseHandle(text + 1, &command.window);
    return command;
}
