# WebAssembly build (Emscripten): the web page and faldune-sim, which runs under node.

# The colour field's SSE2 intrinsics become WebAssembly SIMD.
target_compile_options(faldune_flags INTERFACE -msimd128 -msse2)

add_subdirectory(sim)
# Under node, on the real file system (--dump), its module compiled before main runs.
target_link_options(faldune-sim PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)

add_subdirectory(web)
add_subdirectory(tests/web)
