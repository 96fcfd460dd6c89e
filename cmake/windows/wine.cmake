# A Windows build on another system runs its programs (tests, and tools the build runs) through
# Wine. The toolchain file names Wine as the emulator; here it is wrapped in a script of this build
# tree that gives every run the same Wine prefix, the DLL folders and the Qt settings (see
# wine-run.in), so that ctest and the build work without any set-up in the shell.
if(NOT (CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR))
    return()
endif()

list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 POS_WINE)
get_filename_component(_wine_dir "${POS_WINE}" DIRECTORY)
find_program(POS_WINESERVER wineserver HINTS "${_wine_dir}" REQUIRED)
set(POS_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")

get_filename_component(_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
if(NOT EXISTS "${_qt_prefix}/bin/Qt6Core.dll")
    message(FATAL_ERROR "No Qt6Core.dll in ${_qt_prefix}/bin: cannot give the test programs their DLLs")
endif()
set(_dll_dirs "${_qt_prefix}/bin" ${MINGW_RUNTIME_DLL_DIRS})
set(POS_WINE_PATH)
foreach(dir IN LISTS _dll_dirs)
    # Wine sees the build machine's root as drive Z:.
    list(APPEND POS_WINE_PATH "Z:${dir}")
endforeach()
list(JOIN POS_WINE_PATH ";" POS_WINE_PATH)

# Software drawing offscreen, as on Linux; messages on stderr, as a Windows GUI program has no
# console; Material controls, as the Linux tests get through their environment.
set(POS_WINE_SETTINGS
    QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QT_FORCE_STDERR_LOGGING=1
    QT_QUICK_CONTROLS_STYLE=Material)
list(JOIN POS_WINE_SETTINGS " " POS_WINE_SETTINGS)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
