// The screen saver's command line: any bytes, taken as the process's whole
// command line, and the part after the program's name parsed as the mode.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "saverlib/command_line.h"

namespace {
bool same(const SaverCommand& a, const SaverCommand& b) {
    return a.mode == b.mode && a.hasWindow == b.hasWindow && a.window == b.window && a.ownerless == b.ownerless;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the bytes and their terminator, so that reading past it is caught.
    std::vector<char> line(data, data + size);
    line.push_back('\0');
    const std::size_t length = std::strlen(line.data());

    // The arguments are the tail of the line, up to its terminator.
    const char* arguments = argumentsAfterProgramName(line.data());
    if (arguments < line.data() || arguments > line.data() + length) std::abort();
    const SaverCommand command = parseCommandLine(arguments);

    // What the shell relies on: a handle only where a mode takes one, 32 bits
    // wide, and 0 when there is none; no owner only for a bare configuration.
    const bool takesWindow = command.mode == SaverMode::Preview || command.mode == SaverMode::Configure ||
                             command.mode == SaverMode::ChangePassword;
    if (command.hasWindow && !takesWindow) std::abort();
    if (command.window > 0xFFFFFFFFu || (!command.hasWindow && command.window != 0)) std::abort();
    if (command.ownerless && (command.mode != SaverMode::Configure || command.hasWindow)) std::abort();

    // The parse sees the arguments alone: the same text after another
    // program name decides the same.
    const std::string elsewhere = std::string("\"C:\\Some Folder\\other.scr\"") + arguments;
    if (!same(parseCommandLine(argumentsAfterProgramName(elsewhere.c_str())), command)) std::abort();
    return 0;
}
