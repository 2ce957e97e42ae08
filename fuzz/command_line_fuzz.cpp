// The screen saver's command line: any bytes after the program's name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "saverlib/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the bytes and their terminator, so that reading past it is caught.
    std::vector<char> line(data, data + size);
    line.push_back('\0');
    const SaverCommand command = parseCommandLine(line.data());

    // What the shell relies on: a handle only where a mode takes one, 32 bits
    // wide, and 0 when there is none; no owner only for a bare configuration.
    const bool takesWindow = command.mode == SaverMode::Preview || command.mode == SaverMode::Configure ||
                             command.mode == SaverMode::ChangePassword;
    if (command.hasWindow && !takesWindow) std::abort();
    if (command.window > 0xFFFFFFFFu || (!command.hasWindow && command.window != 0)) std::abort();
    if (command.ownerless && (command.mode != SaverMode::Configure || command.hasWindow)) std::abort();
    // Nothing after the first terminator counts.
    const std::size_t length = std::strlen(line.data());
    if (length < size) {
        const SaverCommand cut = parseCommandLine(std::string(line.data(), length).c_str());
        if (cut.mode != command.mode || cut.hasWindow != command.hasWindow || cut.window != command.window ||
            cut.ownerless != command.ownerless)
            std::abort();
    }
    return 0;
}
