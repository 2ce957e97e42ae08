# The product's compiler: the win32 thread model, whose runtime imports nothing
# that Windows XP SP3 lacks (the posix model's runtime needs GetTickCount64).
set(FALDUNE_MINGW_THREADS win32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake")
