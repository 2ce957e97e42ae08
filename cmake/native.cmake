# Native build (Linux): the core's unit tests, faldune-sim and the benchmarks.

# The Debian package's build (debian/rules): the X11 program and what it installs, nothing else.
option(FALDUNE_X11_ONLY "Build only the X11 program (no tests, faldune-sim or benchmarks)" OFF)
if(FALDUNE_X11_ONLY)
    # The modules defined so far build only as far as the X11 program needs them.
    get_property(module_targets DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
    set_target_properties(${module_targets} PROPERTIES EXCLUDE_FROM_ALL ON)
    add_subdirectory(x11)
    return()
endif()

# The build matrix's builds for other processors (cmake/<triplet>.cmake, run
# under qemu-user): faldune-sim and the core's unit tests, nothing else.
option(FALDUNE_CORE_ONLY "Build only faldune-sim and the native unit tests" OFF)
if(FALDUNE_CORE_ONLY)
    if(CMAKE_CROSSCOMPILING)
        # Debian's GoogleTest sources (package googletest), built by this build's
        # compiler, so no package of the other processor is needed. They name
        # their targets GTest::gtest and GTest::gtest_main, as the package does.
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    else()
        find_package(GTest REQUIRED)
    endif()
    add_subdirectory(sim)
    add_subdirectory(tests/native)
    return()
endif()

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_subdirectory(sim)
add_subdirectory(x11)
add_subdirectory(tests/native)
add_subdirectory(bench)
add_subdirectory(tests/art)
add_subdirectory(tests/structure)
add_subdirectory(tests/harness)

# libFuzzer targets: configure with clang and FALDUNE_FUZZ=ON (scripts/fuzz.sh does).
option(FALDUNE_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(FALDUNE_FUZZ)
    add_subdirectory(fuzz)
endif()
