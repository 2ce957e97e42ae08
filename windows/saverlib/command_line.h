#pragma once
// Decides what a screen saver process was asked to do from its command line.
#include <cstdint>

enum class SaverMode {
    FullScreen,      // "s"
    Preview,         // "p" or "l" followed by the host window's handle
    Configure,       // "c", optionally ":HWND" or " HWND"; also an empty command line
    ChangePassword,  // "a", optionally followed by a handle
    Invalid          // any other first letter
};

struct SaverCommand {
    SaverMode mode;
    bool hasWindow;        // a handle followed the letter and parsed cleanly
    std::uintptr_t window; // that handle, 0 when hasWindow is false
    bool ownerless;        // Configure from an empty command line: no owner window
};

// `arguments` is the command line after the program's name (see argumentsAfterProgramName).
// Blanks, '-' and '/' are skipped; the first other character decides, in either case.
SaverCommand parseCommandLine(const char* arguments);

// The part of a whole process command line (GetCommandLineA) that follows the
// program's name, blanks included. The name ends at the first blank outside
// double quotes; quotes only group. Every other byte, control characters and
// bytes from 0x80 up included, belongs to the name or to the arguments.
const char* argumentsAfterProgramName(const char* commandLine);
