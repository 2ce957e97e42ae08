# The Windows downloads, in ${FALDUNE_DIST_DIR}: the setup (NSIS) and a zip of
# faldune.scr with a short read-me and the licence, both named and stamped with the project's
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

find_package(Python3 REQUIRED COMPONENTS Interpreter)
include("${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake")

configure_file("${CMAKE_SOURCE_DIR}/windows/installer/README.txt.in" "${FALDUNE_ZIP_STAGING}/README.txt"
    NEWLINE_STYLE CRLF)
# The licence as Windows' text files are, for the zip and the setup alike.
set(FALDUNE_LICENSE_TXT "${FALDUNE_ZIP_STAGING}/LICENSE.txt")
configure_file("${CMAKE_SOURCE_DIR}/LICENSE" "${FALDUNE_LICENSE_TXT}" @ONLY NEWLINE_STYLE CRLF)

# NSIS stores each file's modification time in the setup: the saver and the
# licence go in as copies carrying the commit's time.
set(FALDUNE_SETUP_STAGING "${CMAKE_BINARY_DIR}/dist-setup")
add_custom_command(OUTPUT "${FALDUNE_SETUP}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${FALDUNE_DIST_DIR}" "${FALDUNE_SETUP_STAGING}"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:faldune>" "${FALDUNE_SETUP_STAGING}/faldune.scr"
    COMMAND "${CMAKE_COMMAND}" -E copy "${FALDUNE_LICENSE_TXT}" "${FALDUNE_SETUP_STAGING}/LICENSE.txt"
    COMMAND touch -d "@${FALDUNE_SOURCE_DATE_EPOCH}" "${FALDUNE_SETUP_STAGING}/faldune.scr" "${FALDUNE_SETUP_STAGING}/LICENSE.txt"
    COMMAND "${MAKENSIS}" -V2 -NOCD "-DVERSION=${FALDUNE_VERSION_3}" ${FALDUNE_NSIS_DEFINES}
            "-DSAVER_FILE=${FALDUNE_SETUP_STAGING}/faldune.scr"
            "-DICON_FILE=${CMAKE_SOURCE_DIR}/windows/resources/faldune.ico" "-DLICENSE_FILE=${FALDUNE_SETUP_STAGING}/LICENSE.txt"
            "-DOUT_FILE=${FALDUNE_SETUP}"
            "${CMAKE_SOURCE_DIR}/windows/installer/faldune.nsi"
    # The generated header changes whenever the names and keys handed over here do.
    DEPENDS faldune "${CMAKE_SOURCE_DIR}/windows/installer/faldune.nsi"
            "${CMAKE_SOURCE_DIR}/windows/installer/pending_operations.nsh"
            "${CMAKE_SOURCE_DIR}/windows/installer/file_names.nsh" "${CMAKE_SOURCE_DIR}/windows/resources/faldune.ico"
            "${FALDUNE_GENERATED_DIR}/faldune_product.h" "${FALDUNE_SOURCE_DATE_EPOCH_FILE}" "${FALDUNE_LICENSE_TXT}"
    COMMENT "Building the setup ${FALDUNE_SETUP}"
    VERBATIM)

# The zip's entries in a fixed order, with the commit's time and no owner or
# disk times.
add_custom_command(OUTPUT "${FALDUNE_ZIP}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${FALDUNE_DIST_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:faldune>" "${FALDUNE_ZIP_STAGING}/faldune.scr"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/windows/installer/write_zip.py" "${FALDUNE_ZIP}"
            --mtime "${FALDUNE_SOURCE_DATE_EPOCH}" "${FALDUNE_ZIP_STAGING}/faldune.scr" "${FALDUNE_ZIP_STAGING}/README.txt"
            "${FALDUNE_LICENSE_TXT}"
    DEPENDS faldune "${FALDUNE_ZIP_STAGING}/README.txt" "${FALDUNE_LICENSE_TXT}" "${CMAKE_SOURCE_DIR}/windows/installer/write_zip.py"
            "${FALDUNE_SOURCE_DATE_EPOCH_FILE}"
    COMMENT "Building the archive ${FALDUNE_ZIP}"
    VERBATIM)

add_custom_target(faldune_dist ALL DEPENDS "${FALDUNE_SETUP}" "${FALDUNE_ZIP}")

# The downloads' manifest and versions, read from the files themselves.
add_test(NAME dist.versions_and_manifest
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tests/dist/check_dist.py" "${FALDUNE_VERSION_3}"
            "${FALDUNE_VENDOR}" "${FALDUNE_PRODUCT}" "${FALDUNE_SETTINGS_KEY}"
            "$<TARGET_FILE:faldune>" "${FALDUNE_SETUP}" "${FALDUNE_ZIP}" "${CMAKE_SOURCE_DIR}/LICENSE")
