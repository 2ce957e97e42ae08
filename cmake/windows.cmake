# Windows builds. The product (faldune.scr, the end-to-end tests and their
# helpers, the frame-rate measurement) builds with the win32 thread model, whose
# runtime calls nothing newer than Windows XP; the GoogleTest program needs
# std::mutex and so the posix thread model, in a build of its own
# (FALDUNE_WIN32_TESTS, set by the windows-tests preset).
option(FALDUNE_WIN32_TESTS "Build the GoogleTest Win32 test program (needs the posix thread model)" OFF)

# Runs on a clean Windows with no extra DLLs, and declares subsystem 4.0 so the
# Display control panel keeps offering the preview. The time stamp in the PE
# header is left 0, not the link's time, so that one commit links to one file.
set(FALDUNE_WIN32_LINK_OPTIONS
    -static -static-libgcc -static-libstdc++
    -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0
    -Wl,--major-os-version,4 -Wl,--minor-os-version,0
    -Wl,--no-insert-timestamp)

# Source paths in the debug information and in __FILE__ relative to the
# checkout, wherever it lies, in every target of ours. The build folder maps to
# "." too (the later map wins), so that the compile folder recorded beside the
# relative names is "." and tools that join the two name the checkout's files.
target_compile_options(faldune_flags INTERFACE
    "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")

set(FALDUNE_RESOURCE "${CMAKE_SOURCE_DIR}/windows/resources/faldune.rc")
# The version resource takes the project's version, vendor and product from the
# headers that cmake/product.cmake generates.
include_directories("${FALDUNE_GENERATED_DIR}")

add_executable(faldune WIN32 "${FALDUNE_ENTRY_SOURCE}" "${FALDUNE_RESOURCE}")
target_link_libraries(faldune PRIVATE faldune_win32)
target_link_options(faldune PRIVATE ${FALDUNE_WIN32_LINK_OPTIONS})
set_target_properties(faldune PROPERTIES SUFFIX ".scr")
# What ships is stripped of its debug information and symbols; the program as
# linked stays beside it as faldune.scr.debug, which the shipped file's debug
# link names (with its checksum) for debuggers and crash reports.
set(FALDUNE_SCR_DEBUG "$<TARGET_FILE:faldune>.debug")
add_custom_command(TARGET faldune POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:faldune>" "${FALDUNE_SCR_DEBUG}"
    # objcopy writes the clock's time into the PE header unless told a time: 0, as the link leaves it.
    COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=0
            "${CMAKE_OBJCOPY}" --strip-all "--add-gnu-debuglink=${FALDUNE_SCR_DEBUG}" "$<TARGET_FILE:faldune>"
    VERBATIM)

# windres reports no dependencies: recompile the resources when any file they
# embed changes, for the program and for the Win32 tests alike.
file(GLOB FALDUNE_RESOURCE_INPUTS CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/windows/resources/*.bmp" "${CMAKE_SOURCE_DIR}/windows/resources/*.ico" "${CMAKE_SOURCE_DIR}/windows/resources/*.h")
list(APPEND FALDUNE_RESOURCE_INPUTS
    "${FALDUNE_GENERATED_DIR}/faldune_version.h" "${FALDUNE_GENERATED_DIR}/faldune_product.h")

if(FALDUNE_WIN32_TESTS)
    add_subdirectory(tests/win32)
    set(resource_users "${CMAKE_SOURCE_DIR}/tests/win32")
else()
    add_subdirectory(sim)
    target_link_options(faldune-sim PRIVATE -static -static-libgcc -static-libstdc++)
    include(cmake/dist.cmake)
    add_subdirectory(tests/e2e)
    add_subdirectory(bench/wine)
    add_subdirectory(tests/structure)
    add_subdirectory(tests/static)
    set(resource_users "${CMAKE_SOURCE_DIR}/bench/wine")
endif()
set_source_files_properties("${FALDUNE_RESOURCE}" DIRECTORY "${CMAKE_SOURCE_DIR}" ${resource_users}
    PROPERTIES OBJECT_DEPENDS "${FALDUNE_RESOURCE_INPUTS}")
