# Installs the build tree BUILD into an emptied folder PREFIX, so that nothing an earlier install
# left there counts.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Installing ${BUILD} into ${PREFIX} failed")
endif()
