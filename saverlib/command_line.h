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

// `arguments` is the command line after the program's name (WinMain's lpCmdLine).
// Blanks, '-' and '/' are skipped; the first other character decides, in either case.
SaverCommand parseCommandLine(const char* arguments);
