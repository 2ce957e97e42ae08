# Cross-build for Linux on another processor with Debian's cross compiler
# (g++-<triplet>), whose programs run here under qemu-user. Included by the
# toolchain files, which name the processor, the triplet and the emulator.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${FALDUNE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${FALDUNE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${FALDUNE_CROSS_TRIPLET})

set(CMAKE_FIND_ROOT_PATH /usr/${FALDUNE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each program runs under the emulator, which finds the processor's C and C++
# libraries in the cross compiler's folder: no binfmt_misc needed.
set(CMAKE_CROSSCOMPILING_EMULATOR ${FALDUNE_CROSS_EMULATOR} -L /usr/${FALDUNE_CROSS_TRIPLET})
