# Cross-build for 64-bit IBM Z Linux (big-endian), run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(FALDUNE_CROSS_TRIPLET s390x-linux-gnu)
set(FALDUNE_CROSS_EMULATOR qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
