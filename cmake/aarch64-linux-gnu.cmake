# Cross-build for 64-bit ARM Linux (little-endian), run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(FALDUNE_CROSS_TRIPLET aarch64-linux-gnu)
set(FALDUNE_CROSS_EMULATOR qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
