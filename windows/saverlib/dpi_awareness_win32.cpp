// The process's DPI awareness, declared through the newest call the system offers.
#include "saverlib/dpi_awareness_win32.h"

#include <windows.h>

namespace {
// The values of the newer headers' names, which XP's headers lack.
const HANDLE kPerMonitorAwareV2Context = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitorAwareContext = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kProcessPerMonitorDpiAware = 2;

typedef BOOL(WINAPI* DeclareContext)(HANDLE);    // SetProcessDpiAwarenessContext
typedef HRESULT(WINAPI* DeclareAwareness)(int);  // SetProcessDpiAwareness
typedef BOOL(WINAPI* DeclareAware)();            // SetProcessDPIAware

template <typename Function>
Function find(DpiFunctionLookup lookup, const char* dll, const char* name) {
    return reinterpret_cast<Function>(lookup(dll, name));
}
}  // namespace

void* systemDpiFunction(const char* dll, const char* name) {
    HMODULE module = GetModuleHandleA(dll);
    if (!module) module = LoadLibraryA(dll);  // kept loaded: the process's awareness lives in it
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

DpiAwareness declarePerMonitorDpiAware(DpiFunctionLookup lookup) {
    if (const auto declare = find<DeclareContext>(lookup, "user32.dll", "SetProcessDpiAwarenessContext")) {
        // Version 2 (Windows 10 1703) also scales the non-client parts; 1607 knows only version 1.
        if (declare(kPerMonitorAwareV2Context) || declare(kPerMonitorAwareContext)) return DpiAwareness::PerMonitor;
    }
    if (const auto declare = find<DeclareAwareness>(lookup, "shcore.dll", "SetProcessDpiAwareness")) {
        if (declare(kProcessPerMonitorDpiAware) == S_OK) return DpiAwareness::PerMonitor;
    }
    return declareProcessDpiAware(lookup) ? DpiAwareness::System : DpiAwareness::Unaware;
}

bool declareProcessDpiAware(DpiFunctionLookup lookup) {
    const auto declare = find<DeclareAware>(lookup, "user32.dll", "SetProcessDPIAware");
    return declare && declare();
}

void declareSaverDpiAwareness(bool perMonitor) {
    if (perMonitor) {
        declarePerMonitorDpiAware();
    } else {
        declareProcessDpiAware();
    }
}

void (*dpiAwarenessDeclaration)(bool perMonitor) = declareSaverDpiAwareness;
