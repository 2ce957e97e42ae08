/*
 * Answers the screen saver library's dialog callbacks: OK or Cancel ends the dialog, and
 * WM_INITDIALOG returns TRUE.
 */
#include "saverlib/saverlib.h"

BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }

BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, 1);  // TODO
        return TRUE;
    }
    return message == WM_INITDIALOG;
}
