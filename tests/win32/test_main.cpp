// Entry point of the Win32 test programs. Once every result is printed the
// process ends itself at once, skipping the C runtime's and the DLLs' teardown:
// under Wine a short test process now and then dies of a segmentation fault in
// that teardown (seen after "[  PASSED  ]" was printed), which would turn a
// passed run into a crash. A crash during a test still fails it.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
