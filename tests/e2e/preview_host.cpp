// Plays the Display control panel's part for the end-to-end tests: makes a
// window, starts the saver as a preview inside it, and after a while destroys
// the window, as the panel does when it closes.
//
//   preview_host.exe SAVER SECONDS [X Y WIDTH HEIGHT [ARGUMENTS]]
//
// SECONDS may have a fraction (0.14): the host's life is timed to the millisecond.
//
// ARGUMENTS is the saver's command line after its name, with %lu standing for
// the host window's handle: "/p %lu" unless given (the panel's Settings button
// sends "/c:%lu").
//
// Prints "host=HWND pid=PID rect=X,Y,W,H" once the saver runs, then
// "saver exit=N" after the host window is gone. Exit code: the saver's, or
// 2 if the saver ended while the host still stood, 3 if it outlived the host
// by 10 s (it is then terminated), 4 if the saver could not be started.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr UINT_PTR kLifeTimer = 1;
constexpr UINT_PTR kWatchTimer = 2;
PROCESS_INFORMATION saver = {};
bool saverEndedEarly = false;

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (WaitForSingleObject(saver.hProcess, 0) == WAIT_OBJECT_0) {
                saverEndedEarly = true;
                DestroyWindow(window);
            } else if (wParam == kLifeTimer) {
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: preview_host SAVER SECONDS [X Y WIDTH HEIGHT [ARGUMENTS]]\n");
        return 4;
    }
    const double seconds = std::atof(argv[2]);
    const int x = argc > 6 ? std::atoi(argv[3]) : 100;
    const int y = argc > 6 ? std::atoi(argv[4]) : 100;
    const int width = argc > 6 ? std::atoi(argv[5]) : 152;
    const int height = argc > 6 ? std::atoi(argv[6]) : 112;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "Faldune Preview Host";
    RegisterClassA(&windowClass);
    HWND host = CreateWindowExA(0, windowClass.lpszClassName, "Preview Host", WS_POPUP | WS_VISIBLE, x, y, width,
                                height, nullptr, nullptr, instance, nullptr);
    if (!host) return 4;
    UpdateWindow(host);
    SetForegroundWindow(host);

    char arguments[64];
    std::snprintf(arguments, sizeof arguments, argc > 7 ? argv[7] : "/p %lu",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(host)));
    char commandLine[MAX_PATH + 128];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\" %s", argv[1], arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &saver)) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 4;
    }
    std::printf("host=%lu pid=%lu rect=%d,%d,%d,%d\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(host)),
                static_cast<unsigned long>(saver.dwProcessId), x, y, width, height);
    std::fflush(stdout);

    SetTimer(host, kLifeTimer, static_cast<UINT>(seconds * 1000.0 + 0.5), nullptr);
    SetTimer(host, kWatchTimer, 100, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    if (saverEndedEarly) {
        DWORD code = 0;
        GetExitCodeProcess(saver.hProcess, &code);
        std::printf("saver ended early exit=%ld\n", static_cast<long>(code));
        return 2;
    }
    if (WaitForSingleObject(saver.hProcess, 10000) != WAIT_OBJECT_0) {
        std::printf("saver outlived its host\n");
        TerminateProcess(saver.hProcess, 3);
        return 3;
    }
    DWORD code = 0;
    GetExitCodeProcess(saver.hProcess, &code);
    std::printf("saver exit=%ld\n", static_cast<long>(code));
    std::fflush(stdout);
    return static_cast<int>(code);
}
