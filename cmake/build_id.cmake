# Run at every build (cmake -P): writes the header naming the source revision this program is built
# from, and touches it only when the revision changes, so an unchanged tree rebuilds nothing. Takes
# no git locks, so a build never gets in the way of a commit.
#   -DSOURCE_DIR=<checkout> -DOUTPUT=<header>
set(build_id "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} --no-optional-locks -C ${SOURCE_DIR} rev-parse --short=10 HEAD
                    OUTPUT_VARIABLE build_id OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(build_id "")
    else()
        # Uncommitted changes make a build no revision can reproduce; say so.
        execute_process(COMMAND ${GIT_EXECUTABLE} --no-optional-locks -C ${SOURCE_DIR} diff --quiet HEAD --
                        RESULT_VARIABLE modified ERROR_QUIET)
        if(modified)
            string(APPEND build_id "-modified")
        endif()
    endif()
endif()
set(content "// Generated at build time: the source revision of this build.\n#pragma once\n#define POS_BUILD_ID \"${build_id}\"\n")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} existing)
endif()
if(NOT "${existing}" STREQUAL "${content}")
    file(WRITE ${OUTPUT} "${content}")
endif()
