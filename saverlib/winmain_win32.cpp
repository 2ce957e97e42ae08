// Process entry of faldune.scr.
#include <windows.h>

#include "saverlib/saverlib.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    return runScreenSaver(instance, arguments);
}
