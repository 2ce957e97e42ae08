/*
 * Hands each message unchanged to the default window procedure, returning its result.
 */
#include "saverlib/saverlib.h"

LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);  // TODO
}
