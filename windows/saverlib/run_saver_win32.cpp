// The library's modes: full screen, preview, configuration, password change.
#include "saverlib/command_line.h"
#include "saverlib/dpi_awareness_win32.h"
#include "saverlib/monitor_covers_win32.h"
#include "saverlib/saverlib_win32.h"

#include "resources/resource_ids.h"

namespace {

constexpr int kExitRefused = -1;

int runSaverWindow(HINSTANCE instance, HWND parent) {
    HWND saver = createSaverWindow(instance, parent);
    if (!saver) return kExitRefused;
    if (!parent) coverOtherMonitors(instance, saver);
    return runMessageLoop();
}

// The dialog runs only if the program could register the classes it needs.
int runConfigureDialog(HINSTANCE instance, HWND owner) {
    if (!RegisterDialogClasses(instance)) return kExitRefused;
    return static_cast<int>(DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CONFIGURE), owner,
                                            reinterpret_cast<DLGPROC>(ScreenSaverConfigureDialog), 0));
}

// Only Windows 95, 98 and Me keep a screen saver password of their own.
int runChangePassword(HWND owner) {
    if ((GetVersion() & 0x80000000u) == 0) return kExitRefused;
    typedef DWORD(WINAPI * ChangePassword)(LPCSTR, HWND, DWORD, LPVOID);
    HMODULE provider = LoadLibraryA("mpr.dll");
    if (!provider) return kExitRefused;
    const auto change = reinterpret_cast<ChangePassword>(
        reinterpret_cast<void*>(GetProcAddress(provider, "PwdChangePasswordA")));
    if (change) change("SCRSAVE", owner, 0, nullptr);
    FreeLibrary(provider);
    return 0;
}

}  // namespace

int runMessageLoop() {
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

int runScreenSaver(HINSTANCE instance, const char* arguments) {
    const SaverCommand command = parseCommandLine(arguments);
    // Before any window: the saver draws at the display's own pixels, while the
    // dialog's pixel art is left for the system to scale.
    if (command.mode == SaverMode::FullScreen || command.mode == SaverMode::Preview) dpiAwarenessDeclaration();
    const HWND given = command.hasWindow ? reinterpret_cast<HWND>(command.window) : nullptr;
    switch (command.mode) {
        case SaverMode::FullScreen:
            // Only a saver window of this program's own class counts: any other
            // program may have a window of that title, even a hidden one.
            if (HWND running = FindWindowA(kSaverWindowClass, nullptr)) {
                SetForegroundWindow(running);
                return 0;
            }
            return runSaverWindow(instance, nullptr);
        case SaverMode::Preview:
            // Inside the desktop window the preview would cover the screen and no input could close it.
            if (!given || !IsWindow(given) || given == GetDesktopWindow()) return kExitRefused;
            return runSaverWindow(instance, given);
        case SaverMode::Configure:
            return runConfigureDialog(instance, command.ownerless ? nullptr : GetForegroundWindow());
        case SaverMode::ChangePassword:
            return runChangePassword(given && IsWindow(given) ? given : GetForegroundWindow());
        case SaverMode::Invalid:
            break;
    }
    return kExitRefused;
}
