// Posts a message to a top-level window of a given class, for the end-to-end
// tests: what the system sends a program, such as WM_DISPLAYCHANGE.
//   post_message.exe CLASS MESSAGE [WPARAM [LPARAM]]   (numbers in decimal)
// Exits 0 once posted, 1 if no such window, 2 on a bad command line.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) return 2;
    HWND window = FindWindowA(argv[1], nullptr);
    if (!window) return 1;
    const UINT message = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
    const WPARAM wParam = argc > 3 ? static_cast<WPARAM>(std::strtoul(argv[3], nullptr, 10)) : 0;
    const LPARAM lParam = argc > 4 ? static_cast<LPARAM>(std::strtol(argv[4], nullptr, 10)) : 0;
    return PostMessageA(window, message, wParam, lParam) ? 0 : 1;
}
