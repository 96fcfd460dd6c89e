# The Windows installer (scripts/windows package): the program with what deploy.cmake puts beside
# it, in an NSIS installer that installs for the current user without administrator rights.

# The program with its Qt and runtime DLLs, plugins, QML modules and translations.
find_program(POS_QMLIMPORTSCANNER qmlimportscanner
    HINTS "${QT_HOST_PATH}/${QT6_HOST_INFO_LIBEXECDIR}" /usr/lib/qt6/libexec REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(POS_DEPLOY_PLUGINS
    platforms/qwindows
    sqldrivers/qsqlite
    tls/qschannelbackend tls/qcertonlybackend
    imageformats/qsvg imageformats/qico
    iconengines/qsvgicon
    CACHE STRING "Qt plugins the installed terminal carries")
# Qt Quick Controls names every style as an optional import, so the scanner lists them all; the
# screens are fixed to Material (which builds on Basic) before the first one loads.
set(POS_DEPLOY_QML_SKIP
    QtQuick/Controls/Universal QtQuick/Controls/Fusion QtQuick/Controls/Imagine QtQuick/Controls/Windows
    QtQuick/NativeStyle
    CACHE STRING "QML module folders the installed terminal leaves out")
set(POS_QT_TRANSLATIONS qtbase_fa qtbase_ar qtdeclarative_fa qtdeclarative_ar
    CACHE STRING "Qt's own translations the installed terminal carries")
install(CODE "
    set(POS_DEPLOY_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(POS_DEPLOY_PROGRAM \"${POS_EXECUTABLE}.exe\")
    set(POS_QT_PREFIX \"${QT6_INSTALL_PREFIX}\")
    set(POS_DLL_DIRS \"${MINGW_RUNTIME_DLL_DIRS}\")
    set(POS_OBJDUMP \"${CMAKE_OBJDUMP}\")
    set(POS_STRIP \"${CMAKE_STRIP}\")
    set(POS_QMLIMPORTSCANNER \"${POS_QMLIMPORTSCANNER}\")
    set(POS_QML_SOURCE_DIR \"${CMAKE_SOURCE_DIR}/src/ui\")
    set(POS_DEPLOY_PLUGINS \"${POS_DEPLOY_PLUGINS}\")
    set(POS_DEPLOY_QML_SKIP \"${POS_DEPLOY_QML_SKIP}\")
    set(POS_TRANSLATION_DIRS \"${QT6_INSTALL_PREFIX}/translations;/usr/share/qt6/translations\")
    set(POS_TRANSLATIONS \"${POS_QT_TRANSLATIONS}\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/windows/deploy.cmake\")
")

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME ${POS_EXECUTABLE})
set(CPACK_PACKAGE_VENDOR "${POS_VENDOR}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-of-sale terminal for restaurants and takeaways")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${POS_DISPLAY_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${POS_APPLICATION_ID}")
set(CPACK_PACKAGE_EXECUTABLES ${POS_EXECUTABLE} "${POS_DISPLAY_NAME}")
set(CPACK_PACKAGE_FILE_NAME "${POS_EXECUTABLE}-${PROJECT_VERSION}-windows-x64")
# The licence page: the terminal's own terms and those of the parts it carries (Qt's DLLs among them).
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_DISPLAY_NAME "${POS_DISPLAY_NAME}")
set(CPACK_NSIS_PACKAGE_NAME "${POS_DISPLAY_NAME}")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\${POS_EXECUTABLE}.exe")
set(CPACK_NSIS_MUI_ICON "${CMAKE_BINARY_DIR}/src/app/generated/${POS_EXECUTABLE}.ico")
set(CPACK_NSIS_MUI_UNIICON "${CMAKE_BINARY_DIR}/src/app/generated/${POS_EXECUTABLE}.ico")
set(CPACK_NSIS_URL_INFO_ABOUT "${POS_WEBSITE_URL}")
set(CPACK_NSIS_CONTACT "${POS_SUPPORT_EMAIL}")
set(CPACK_NSIS_MUI_FINISHPAGE_RUN ${POS_EXECUTABLE}.exe)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer, as the program is.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# Per user: into the user's own programs folder, which needs no administrator.
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
# The journal of orders and payments and the settings live in the user's data folders, which the
# uninstaller never touches; it says so, and where.
set(POS_DATA_FOLDER "$LOCALAPPDATA\\\\${POS_DISPLAY_NAME}\\\\${POS_BRAND_ID}")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DetailPrint \\\"Orders, payments and settings are kept in ${POS_DATA_FOLDER}\\\"
  IfSilent +2
  MessageBox MB_OK|MB_ICONINFORMATION \\\"${POS_DISPLAY_NAME} was removed. Its order journal, logs and settings stay in ${POS_DATA_FOLDER}; delete that folder to remove them too.\\\"
")

# CMake's own NSIS template asks for administrator rights and, when it has them, installs for all
# users. The same template, made to install for the current user only.
file(READ "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in" _nsis_template)
string(REPLACE "RequestExecutionLevel admin" "RequestExecutionLevel user" _nsis_template "${_nsis_template}")
string(REPLACE "SetShellVarContext all" "SetShellVarContext current" _nsis_template "${_nsis_template}")
string(REPLACE "HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" "SHCTX \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
       _nsis_template "${_nsis_template}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/nsis/NSIS.template.in" "${_nsis_template}")
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_BINARY_DIR}/nsis")
include(CPack)
