// Entry point of the Win32 test programs.
//
// GoogleTest on Windows starts a watcher thread the first time a thread uses
// its per-thread state (a SCOPED_TRACE, a failure). Under Wine a process that
// ends while such a thread is still starting dies of a segmentation fault,
// after "[  PASSED  ]" was printed; a short test that used SCOPED_TRACE now and
// then did, on a busy machine. So the main thread's watcher is started before
// any test runs, and main waits until the thread is running: a TLS callback of
// this program sees every thread that starts.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

volatile LONG threadsStarted = 0;

void NTAPI onThreadEvent(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) InterlockedIncrement(&threadsStarted);
}

constexpr DWORD kWatcherStartMilliseconds = 10000;

bool startTraceWatcher() {
    { SCOPED_TRACE("starts the watcher of the main thread's traces"); }
    const DWORD start = GetTickCount();
    while (threadsStarted == 0) {
        if (GetTickCount() - start >= kWatcherStartMilliseconds) return false;
        Sleep(1);
    }
    return true;
}

}  // namespace

// Called by the loader between the .CRT$XLA and .CRT$XLZ markers of the C runtime.
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK faldune_test_thread_callback =
    onThreadEvent;

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!startTraceWatcher()) {
        std::fprintf(stderr, "GoogleTest's watcher thread did not start within %lu ms\n",
                     static_cast<unsigned long>(kWatcherStartMilliseconds));
        return 1;
    }
    return RUN_ALL_TESTS();
}
