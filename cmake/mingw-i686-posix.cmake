# The Win32 test program's compiler: the posix thread model, which GoogleTest
# needs for std::mutex.
set(FALDUNE_MINGW_THREADS posix)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake")
