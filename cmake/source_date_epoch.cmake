# FALDUNE_SOURCE_DATE_EPOCH: the time the downloads' files carry, so that one
# commit gives the same bytes wherever and whenever it is built. The
# environment's SOURCE_DATE_EPOCH if set, else the commit's time, else (no git)
# the time of CMakeLists.txt. A new commit changes the reflog, which configures
# again; ${FALDUNE_SOURCE_DATE_EPOCH_FILE} changes only with the value, so
# whatever depends on it is rebuilt only then.
set(FALDUNE_SOURCE_DATE_EPOCH_FILE "${CMAKE_BINARY_DIR}/source_date_epoch.txt")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(FALDUNE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" RESULT_VARIABLE git_failed
                        OUTPUT_VARIABLE FALDUNE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --path-format=absolute --git-path logs/HEAD
                        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                        OUTPUT_VARIABLE reflog OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(EXISTS "${reflog}")
            set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${reflog}")
        endif()
    endif()
    if(NOT GIT_FOUND OR git_failed)
        file(TIMESTAMP "${CMAKE_SOURCE_DIR}/CMakeLists.txt" FALDUNE_SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()
file(CONFIGURE OUTPUT "${FALDUNE_SOURCE_DATE_EPOCH_FILE}" CONTENT "${FALDUNE_SOURCE_DATE_EPOCH}\n")
