# The Windows downloads, in ${FALDUNE_DIST_DIR}: the setup (NSIS) and a zip of
# faldune.scr with a short read-me, both named and stamped with the project's
# version. Part of the default build when makensis is there.
set(FALDUNE_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
set(FALDUNE_SETUP "${FALDUNE_DIST_DIR}/faldune-setup.exe")
set(FALDUNE_ZIP "${FALDUNE_DIST_DIR}/faldune-${PROJECT_VERSION}.zip")
set(FALDUNE_ZIP_STAGING "${CMAKE_BINARY_DIR}/dist-zip")
set(FALDUNE_VERSION_3 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")

find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
    message(STATUS "makensis not found: no setup (scripts/install-deps.sh installs nsis)")
    return()
endif()

configure_file("${CMAKE_SOURCE_DIR}/windows/installer/README.txt.in" "${FALDUNE_ZIP_STAGING}/README.txt"
    NEWLINE_STYLE CRLF)

add_custom_command(OUTPUT "${FALDUNE_SETUP}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${FALDUNE_DIST_DIR}"
    COMMAND "${MAKENSIS}" -V2 -NOCD "-DVERSION=${FALDUNE_VERSION_3}" ${FALDUNE_NSIS_DEFINES}
            "-DSAVER_FILE=$<TARGET_FILE:faldune>"
            "-DICON_FILE=${CMAKE_SOURCE_DIR}/windows/resources/faldune.ico" "-DOUT_FILE=${FALDUNE_SETUP}"
            "${CMAKE_SOURCE_DIR}/windows/installer/faldune.nsi"
    # The generated header changes whenever the names and keys handed over here do.
    DEPENDS faldune "${CMAKE_SOURCE_DIR}/windows/installer/faldune.nsi" "${CMAKE_SOURCE_DIR}/windows/resources/faldune.ico"
            "${FALDUNE_GENERATED_DIR}/faldune_product.h"
    COMMENT "Building the setup ${FALDUNE_SETUP}"
    VERBATIM)

add_custom_command(OUTPUT "${FALDUNE_ZIP}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${FALDUNE_DIST_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:faldune>" "${FALDUNE_ZIP_STAGING}/faldune.scr"
    COMMAND "${CMAKE_COMMAND}" -E chdir "${FALDUNE_ZIP_STAGING}"
            "${CMAKE_COMMAND}" -E tar cf "${FALDUNE_ZIP}" --format=zip faldune.scr README.txt
    DEPENDS faldune "${FALDUNE_ZIP_STAGING}/README.txt"
    COMMENT "Building the archive ${FALDUNE_ZIP}"
    VERBATIM)

add_custom_target(faldune_dist ALL DEPENDS "${FALDUNE_SETUP}" "${FALDUNE_ZIP}")

# The downloads' manifest and versions, read from the files themselves.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
    add_test(NAME dist.versions_and_manifest
        COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tests/dist/check_dist.py" "${FALDUNE_VERSION_3}"
                "${FALDUNE_VENDOR}" "${FALDUNE_PRODUCT}" "${FALDUNE_SETTINGS_KEY}"
                "$<TARGET_FILE:faldune>" "${FALDUNE_SETUP}" "${FALDUNE_ZIP}")
endif()
