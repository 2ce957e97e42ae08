// The skinned configuration dialog: a borderless face (bitmap 102 in the
// template's one picture control) cut to a rounded outline, with six slider
// knobs drawn over it and OK and Cancel areas of the picture.
#include "saverlib/saverlib_win32.h"

#include "config_dialog/dialog_layout.h"
#include "config_dialog/slider_hit_test.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "settings_registry/settings_registry_win32.h"

namespace {

constexpr UINT_PTR kRedrawTimer = 1;
constexpr UINT kRedrawPeriodMs = 100;

// Held for the dialog's whole life; the process ends right after it.
HDC dialogDC = nullptr;
HDC panelDC = nullptr;
int panelWidth = 0;
int panelHeight = 0;
HDC knobDC = nullptr;
int knobWidth = 0;
int knobHeight = 0;

// A memory context compatible with the dialog's, holding one of our bitmaps.
HDC loadBitmapIntoMemoryDC(int bitmapId, int* width, int* height) {
    HDC memoryDC = CreateCompatibleDC(dialogDC);
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapId));
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    *width = info.bmWidth;
    *height = info.bmHeight;
    SelectObject(memoryDC, bitmap);
    return memoryDC;
}

// The panel erases every knob, then each knob is copied to its place: seven
// plain copies, nothing loaded or allocated.
void drawSliders() {
    BitBlt(dialogDC, kPanelLeft, kPanelTop, panelWidth, panelHeight, panelDC, 0, 0, SRCCOPY);
    for (int i = 0; i < SettingCount; ++i) {
        BitBlt(dialogDC, knobLeft(i), knobTop(i), knobWidth, knobHeight, knobDC, 0, 0, SRCCOPY);
    }
}

// Under other font metrics (another DPI, no "MS Sans Serif") the template's
// dialog units come out at another size, and the system centred that size. The
// face is always 500 x 294: centre it anew in the same work area, and cut the
// outline from that size, one column wider.
void fitWindowToFace(HWND dialog) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    MoveWindow(dialog, work.left + (work.right - work.left - kFaceWidth) / 2,
               work.top + (work.bottom - work.top - kFaceHeight) / 2, kFaceWidth, kFaceHeight, FALSE);
    HRGN outline = CreateRoundRectRgn(0, 0, kFaceWidth + 1, kFaceHeight, kCornerEllipse, kCornerEllipse);
    if (outline) SetWindowRgn(dialog, outline, TRUE);
}

void initialiseDialog(HWND dialog) {
    fitWindowToFace(dialog);
    dialogDC = GetDC(dialog);
    panelDC = loadBitmapIntoMemoryDC(IDB_SLIDER_PANEL, &panelWidth, &panelHeight);
    knobDC = loadBitmapIntoMemoryDC(IDB_SLIDER_KNOB, &knobWidth, &knobHeight);
    loadSettings();
    SetTimer(dialog, kRedrawTimer, kRedrawPeriodMs, nullptr);
}

void handleClick(HWND dialog, LPARAM lParam) {
    // Client coordinates, each 16 bits unsigned.
    const int x = LOWORD(lParam);
    const int y = HIWORD(lParam);
    switch (classifyDialogClick(x, y)) {
        case DialogClick::Save:
            saveSettings();
            EndDialog(dialog, 1);
            break;
        case DialogClick::Close:
            EndDialog(dialog, 1);
            break;
        case DialogClick::SliderSet:
            drawSliders();
            break;
        case DialogClick::Drag:
            // Let the default processing drag the window as if by its caption.
            PostMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
            break;
    }
}

}  // namespace

BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }

BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            initialiseDialog(dialog);
            return TRUE;
        case WM_PAINT:
        case WM_TIMER:
            // Drawn straight to the held context; after a paint the picture
            // control covers the knobs until the next tick.
            drawSliders();
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
            return TRUE;
        case WM_LBUTTONDOWN:
            handleClick(dialog, lParam);
            return FALSE;
        default:
            return FALSE;
    }
}
