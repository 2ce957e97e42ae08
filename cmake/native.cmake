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
