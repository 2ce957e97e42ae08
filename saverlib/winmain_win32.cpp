// Process entry of faldune.scr.
#include <windows.h>

#include "saverlib/saverlib_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    return runScreenSaver(instance, arguments);
}
