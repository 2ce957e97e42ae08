// The process's DPI awareness, declared through user32 when it offers the call.
#include "saverlib/dpi_awareness_win32.h"

#include <windows.h>

bool declareProcessDpiAware() {
    typedef BOOL(WINAPI * SetProcessDpiAware)();
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return false;
    const auto declare = reinterpret_cast<SetProcessDpiAware>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")));
    return declare && declare();
}

bool (*dpiAwarenessDeclaration)() = declareProcessDpiAware;
