// Lists windows for the end-to-end tests, one line each on stdout:
//   hwnd=.. parent=.. pid=.. visible=0|1 topmost=0|1 rect=L,T,R,B client=W,H class="..." title="..."
// With no argument: every top-level window. With a decimal window handle: that
// window's descendants. With "desktop": only the desktop window's handle, in decimal.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

BOOL CALLBACK printWindow(HWND window, LPARAM) {
    char className[128] = {};
    char title[256] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT rect = {};
    GetWindowRect(window, &rect);
    RECT client = {};
    GetClientRect(window, &client);
    const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    std::printf("hwnd=%lu parent=%lu pid=%lu visible=%d topmost=%d rect=%ld,%ld,%ld,%ld client=%ld,%ld "
                "class=\"%s\" title=\"%s\"\n",
                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)),
                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(GetParent(window))),
                static_cast<unsigned long>(process), IsWindowVisible(window) ? 1 : 0,
                (exStyle & WS_EX_TOPMOST) ? 1 : 0, rect.left, rect.top, rect.right, rect.bottom, client.right,
                client.bottom, className, title);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "desktop") == 0) {
        std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(GetDesktopWindow())));
    } else if (argc > 1) {
        HWND parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(argv[1], nullptr, 10)));
        if (!IsWindow(parent)) return 1;
        EnumChildWindows(parent, printWindow, 0);
    } else {
        EnumWindows(printWindow, 0);
    }
    std::fflush(stdout);
    return 0;
}
