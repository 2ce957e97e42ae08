# The WebAssembly toolchain: Emscripten's own toolchain file, found through
# em-config wherever Emscripten is installed (Debian's package or an emsdk).
find_program(FALDUNE_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND "${FALDUNE_EM_CONFIG}" EMSCRIPTEN_ROOT OUTPUT_VARIABLE emscripten_root
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# Emscripten's linker runs JavaScript tools that need the acorn parser. Debian
# installs it for Debian's node only; another node finds it through NODE_PATH.
find_program(FALDUNE_NODE NAMES node nodejs)
if(FALDUNE_NODE)
    execute_process(COMMAND "${FALDUNE_NODE}" -e "require('acorn')" RESULT_VARIABLE acorn_missing
                    OUTPUT_QUIET ERROR_QUIET)
    if(acorn_missing AND EXISTS /usr/share/nodejs/acorn)
        set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
    endif()
endif()
