# The compile flags and the module libraries that every Faldune target is built from.

# Doubles stay doubles and no multiply-add is fused, so the Windows build and the
# native tests compute the animation bit for bit alike. Only our own targets get
# these: third-party code (GoogleTest) builds with its own flags.
add_library(faldune_flags INTERFACE)
target_compile_options(faldune_flags INTERFACE -ffp-contract=off -fno-fast-math -Wall -Wextra)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    # True double precision on x87-era targets: keep every double in an SSE2 register.
    target_compile_options(faldune_flags INTERFACE -msse2 -mfpmath=sse)
endif()

# Each module folder is reached through an include root of its own that holds
# only that folder, under its own name: core/tube is included as "tube/...".
# A module's include path holds only the roots of the modules it links. So
# `#include "saver/..."` in core/tube finds no file: the build itself keeps the
# dependencies pointing one way (tests/structure/include_graph.py checks the
# same rule for every folder, relative includes too, from the sources).
function(faldune_include_root target path)
    get_filename_component(folder "${path}" NAME)
    set(root "${PROJECT_BINARY_DIR}/include_roots/${folder}")
    file(MAKE_DIRECTORY "${root}")
    # Made at every configure, so a build folder follows a moved checkout.
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${root}/${folder}" SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()

# faldune_module(<path> [CORE] [DEPENDS <module targets>...] [WIN32_LIBS <libraries>...])
# The library faldune_<folder> from the *.cpp of the folder at <path> (e.g.
# core/tube gives faldune_tube). Plain C++ files build everywhere; files ending
# in _win32.cpp, which call Win32, GDI or WGL, join only the Windows build, with
# WIN32_LIBS. A CORE module takes no _win32.cpp file.
function(faldune_module path)
    cmake_parse_arguments(PARSE_ARGV 1 arg "CORE" "" "DEPENDS;WIN32_LIBS")
    get_filename_component(folder "${path}" NAME)
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${path}/*.cpp")
    if(arg_CORE OR NOT WIN32)
        list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
    endif()
    # The process entry point belongs to the executable alone, so that the Win32
    # test programs can link everything else.
    list(REMOVE_ITEM sources "${FALDUNE_ENTRY_SOURCE}")
    add_library(faldune_${folder} STATIC ${sources})
    faldune_include_root(faldune_${folder} ${path})
    target_link_libraries(faldune_${folder} PUBLIC faldune_flags ${arg_DEPENDS})
    if(WIN32 AND NOT arg_CORE)
        target_link_libraries(faldune_${folder} PUBLIC ${arg_WIN32_LIBS})
    endif()
endfunction()

# The banner that the X11 and web shells draw is the Windows build's own
# resource, embedded byte for byte as bannerBmp and bannerBmp_size in a source
# generated at build time; sets <variable> to that source.
function(faldune_embed_banner variable)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/banner_bmp.cpp")
    set(bitmap "${PROJECT_SOURCE_DIR}/windows/resources/banner.bmp")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND "${CMAKE_COMMAND}" -DINPUT=${bitmap} -DOUTPUT=${source} -DSYMBOL=bannerBmp
                -P "${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake"
        DEPENDS "${bitmap}" "${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake"
        COMMENT "Embedding the banner bitmap")
    set(${variable} "${source}" PARENT_SCOPE)
endfunction()

set(FALDUNE_ENTRY_SOURCE "${PROJECT_SOURCE_DIR}/windows/saverlib/winmain_win32.cpp")

# Roundings to float that no optimiser may drop (header only).
add_library(faldune_numeric INTERFACE)
faldune_include_root(faldune_numeric core/numeric)

# The core (core/): platform-free, built everywhere; knows nothing of any shell.
faldune_module(core/frame CORE DEPENDS faldune_numeric)
faldune_module(core/settings CORE DEPENDS faldune_numeric)
faldune_module(core/tube CORE DEPENDS faldune_settings faldune_frame faldune_numeric)
faldune_module(core/replay CORE DEPENDS faldune_frame faldune_settings faldune_numeric)
# The whole core, as the programs built over it link it (faldune-sim, a shell's
# front end, the fuzzers). A shell's or a tool's own folder is an include root
# of its library too ("x11/...", "sim/..."), so that what includes it links it.
add_library(faldune_core INTERFACE)
target_link_libraries(faldune_core INTERFACE faldune_frame faldune_settings faldune_tube faldune_replay)

# The Windows shell (windows/): in the Windows builds, and natively, where its
# plain parts (command line, palette, dialog geometry) build for their unit
# tests. The WebAssembly build neither ships nor tests any of it.
if(EMSCRIPTEN)
    return()
endif()
# Bitmap, icon and dialog identifiers shared by the resource script and the code.
add_library(faldune_resources INTERFACE)
faldune_include_root(faldune_resources windows/resources)
# The settings' entries as the two Windows programs hold them, and their
# registry storage (on Windows only).
faldune_module(windows/settings_registry DEPENDS faldune_settings faldune_product WIN32_LIBS advapi32 user32)
faldune_module(windows/saverlib DEPENDS faldune_frame faldune_resources WIN32_LIBS user32 gdi32)
faldune_module(windows/saver
    DEPENDS faldune_frame faldune_settings faldune_tube faldune_saverlib faldune_settings_registry faldune_resources
    WIN32_LIBS opengl32 glu32 gdi32 user32)
faldune_module(windows/config_dialog
    DEPENDS faldune_settings faldune_settings_registry faldune_saverlib faldune_resources
    WIN32_LIBS gdi32 user32)
if(WIN32)
    # The screen saver library calls back into the program (ScreenSaverProc and
    # the dialog procedures), so the two must be searched together when linking.
    target_link_libraries(faldune_saverlib INTERFACE $<LINK_ONLY:faldune_saver> $<LINK_ONLY:faldune_config_dialog>)
    # Everything the Windows program is made of but its entry point: what the
    # program and the Win32 test programs link.
    add_library(faldune_win32 INTERFACE)
    target_link_libraries(faldune_win32 INTERFACE faldune_saverlib faldune_saver faldune_config_dialog)
endif()
