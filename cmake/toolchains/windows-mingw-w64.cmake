# Cross build for Windows x86_64 with Debian's MinGW-w64 compilers against a Qt prefix built for
# Windows (scripts/windows unpacks one and passes it here):
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/windows-mingw-w64.cmake \
#         -DPOS_WINDOWS_QT_PREFIX=<unpacked prefix>
#
# The prefix's own Qt toolchain file sets the compilers and confines library and package look-ups
# to the prefix and the MinGW-w64 root; the build machine's Qt supplies moc, rcc and the QML tools.
# Every test program runs through Wine, so ctest in the build tree runs the Windows suite.

if(NOT POS_WINDOWS_QT_PREFIX AND DEFINED ENV{POS_WINDOWS_QT_PREFIX})
    set(POS_WINDOWS_QT_PREFIX "$ENV{POS_WINDOWS_QT_PREFIX}")
endif()
set(_pos_qt_toolchain "${POS_WINDOWS_QT_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")
if(NOT POS_WINDOWS_QT_PREFIX OR NOT EXISTS "${_pos_qt_toolchain}")
    message(FATAL_ERROR "POS_WINDOWS_QT_PREFIX must name an unpacked Qt prefix for Windows "
        "(no ${_pos_qt_toolchain}); scripts/windows build unpacks one")
endif()
# try_compile projects read the toolchain file again and need the same prefix.
set(ENV{POS_WINDOWS_QT_PREFIX} "${POS_WINDOWS_QT_PREFIX}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POS_WINDOWS_QT_PREFIX)

include("${_pos_qt_toolchain}")

# Debian's `wine` picks the 64-bit loader for a 64-bit program by itself.
find_program(POS_WINE wine)
if(POS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${POS_WINE}")
endif()
