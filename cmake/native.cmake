# Native build (Linux): the core's unit tests, faldune-sim and the benchmarks.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_subdirectory(sim)
add_subdirectory(tests/native)
add_subdirectory(bench)
add_subdirectory(tests/art)
add_subdirectory(tests/structure)
add_subdirectory(x11)

# libFuzzer targets: configure with clang and FALDUNE_FUZZ=ON (scripts/fuzz.sh does).
option(FALDUNE_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(FALDUNE_FUZZ)
    add_subdirectory(fuzz)
endif()
