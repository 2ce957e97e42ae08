// Process entry of faldune.scr.
#include <windows.h>

#include "saverlib/command_line.h"
#include "saverlib/saverlib_win32.h"

// The arguments come from the process's own command line: the start-up code's
// lpCmdLine has already dropped leading control characters and bytes from 0x80
// up, which must count as letters of their own.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return runScreenSaver(instance, argumentsAfterProgramName(GetCommandLineA()));
}
