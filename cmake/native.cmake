# Native build (Linux): the core's unit tests, faldune-sim and the benchmarks.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_subdirectory(sim)
add_subdirectory(tests/native)
add_subdirectory(bench)
add_subdirectory(tests/art)
add_subdirectory(tests/structure)
add_subdirectory(x11)
