# Read by CPack before it builds the package: adds to the package's dependencies the Debian
# packages that ship the QML modules the screens import. The linker never sees these modules (the
# QML engine loads them at run time), so dpkg-shlibdeps cannot find them; qmlimportscanner lists the
# imports of the QML sources and dpkg names the package that owns each module.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
if(NOT CPACK_POS_QMLIMPORTSCANNER OR NOT EXISTS "${CPACK_POS_QMLIMPORTSCANNER}")
    message(FATAL_ERROR "qmlimportscanner was not found; the package's QML dependencies cannot be worked out")
endif()

execute_process(
    COMMAND "${CPACK_POS_QMLIMPORTSCANNER}" -rootPath "${CPACK_POS_QML_SOURCE_DIR}"
            -importPath "${CPACK_POS_QML_IMPORT_DIR}"
    OUTPUT_VARIABLE _imports
    RESULT_VARIABLE _failed)
if(_failed)
    message(FATAL_ERROR "qmlimportscanner failed on ${CPACK_POS_QML_SOURCE_DIR}")
endif()

set(_packages)
string(JSON _count LENGTH "${_imports}")
if(_count GREATER 0)
    math(EXPR _last "${_count} - 1")
    foreach(_i RANGE ${_last})
        string(JSON _path ERROR_VARIABLE _no_path GET "${_imports}" ${_i} path)
        # The program's own module is built in; only modules installed from the system count.
        if(_no_path OR NOT _path MATCHES "^${CPACK_POS_QML_IMPORT_DIR}/" OR NOT EXISTS "${_path}/qmldir")
            continue()
        endif()
        execute_process(COMMAND dpkg-query --search "${_path}/qmldir"
                        OUTPUT_VARIABLE _owner RESULT_VARIABLE _unowned ERROR_QUIET)
        if(_unowned)
            message(FATAL_ERROR "No installed package owns the QML module at ${_path}")
        endif()
        string(REGEX REPLACE "[:,].*" "" _owner "${_owner}")
        string(STRIP "${_owner}" _owner)
        list(APPEND _packages ${_owner})
    endforeach()
endif()

# The windowing system plugins: chosen by the desktop session at run time, seen by no scanner.
list(APPEND _packages qt6-qpa-plugins)
# The order journal's SQLite driver: a Qt SQL plugin, loaded by name at run time.
list(APPEND _packages libqt6sql6-sqlite)
list(REMOVE_DUPLICATES _packages)
list(SORT _packages)

set(_depends)
foreach(_package IN LISTS _packages)
    # At least the version built and tested against: Qt's QML modules follow their Qt release.
    execute_process(COMMAND dpkg-query --show --showformat=\${Version} ${_package}
                    OUTPUT_VARIABLE _version RESULT_VARIABLE _missing ERROR_QUIET)
    if(_missing OR _version STREQUAL "")
        list(APPEND _depends "${_package}")
    else()
        list(APPEND _depends "${_package} (>= ${_version})")
    endif()
endforeach()
# The certificate authorities: the default back office is reached over https, and Qt's TLS checks
# its certificate against the system's store. No version: any set of authorities serves.
list(APPEND _depends ca-certificates)
list(JOIN _depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
message(STATUS "QML and platform dependencies: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
