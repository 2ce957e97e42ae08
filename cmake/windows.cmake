# Windows build: faldune.scr, the Win32 test programs and the end-to-end tests.

# Runs on a clean Windows with no extra DLLs, and declares subsystem 4.0 so the
# Display control panel keeps offering the preview.
set(FALDUNE_WIN32_LINK_OPTIONS
    -static -static-libgcc -static-libstdc++
    -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0
    -Wl,--major-os-version,4 -Wl,--minor-os-version,0)
set(FALDUNE_WIN32_LIBS opengl32 glu32 gdi32 user32 advapi32 kernel32)

set(FALDUNE_RESOURCE "${CMAKE_SOURCE_DIR}/resources/faldune.rc")

add_library(faldune_win32 STATIC ${FALDUNE_WIN32_SOURCES})
target_link_libraries(faldune_win32 PUBLIC faldune_core ${FALDUNE_WIN32_LIBS})

add_executable(faldune WIN32 "${FALDUNE_ENTRY_SOURCE}" "${FALDUNE_RESOURCE}")
target_link_libraries(faldune PRIVATE faldune_win32)
target_link_options(faldune PRIVATE ${FALDUNE_WIN32_LINK_OPTIONS})
set_target_properties(faldune PROPERTIES SUFFIX ".scr")

add_subdirectory(tests/win32)
# windres reports no dependencies: recompile the resources when any file they
# embed changes, for the program and for the Win32 tests alike.
file(GLOB FALDUNE_RESOURCE_INPUTS CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/resources/*.bmp" "${CMAKE_SOURCE_DIR}/resources/*.ico" "${CMAKE_SOURCE_DIR}/resources/*.h")
set_source_files_properties("${FALDUNE_RESOURCE}" DIRECTORY "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests/win32"
    PROPERTIES OBJECT_DEPENDS "${FALDUNE_RESOURCE_INPUTS}")
add_subdirectory(tests/static)
add_subdirectory(tests/e2e)
add_subdirectory(bench/wine)
