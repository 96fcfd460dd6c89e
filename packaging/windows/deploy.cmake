# Run at install time (install(CODE) sets the inputs): puts beside the installed program what it
# needs from Qt and the MinGW runtime, and nothing else. Windows has no system copy of Qt, and a
# cross build has no windeployqt, so the list is worked out here:
# - Qt's plugins by name (POS_DEPLOY_PLUGINS) and the QML modules the screens import, as the
#   build machine's qmlimportscanner finds them in the QML sources;
# - every DLL those and the program import, following the import tables (objdump -p) through the
#   Qt prefix and the MinGW runtime folders; system DLLs are found in neither and stay out;
# - Qt's own translations for the screens' languages, and a qt.conf pointing Qt at all of it.
# Everything copied is stripped: the debug information stays in the build tree.
#
# Inputs: POS_DEPLOY_DIR (the folder of the installed program), POS_DEPLOY_PROGRAM, POS_QT_PREFIX,
# POS_DLL_DIRS, POS_OBJDUMP, POS_STRIP, POS_QMLIMPORTSCANNER, POS_QML_SOURCE_DIR, POS_DEPLOY_PLUGINS,
# POS_DEPLOY_QML_SKIP (module folders left out, with what is inside them), POS_TRANSLATION_DIRS,
# POS_TRANSLATIONS.

cmake_policy(PUSH)
cmake_policy(VERSION 3.25) # install scripts run under the oldest policies otherwise (IN_LIST...)

set(dest "$ENV{DESTDIR}${POS_DEPLOY_DIR}")
set(binaries "${dest}/${POS_DEPLOY_PROGRAM}")
set(copied_files)

function(pos_copy source target_dir)
    file(COPY "${source}" DESTINATION "${target_dir}")
    get_filename_component(name "${source}" NAME)
    set(copied_files ${copied_files} "${target_dir}/${name}" PARENT_SCOPE)
endfunction()

# Plugins, by name.
foreach(plugin IN LISTS POS_DEPLOY_PLUGINS)
    set(file "${POS_QT_PREFIX}/plugins/${plugin}.dll")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "Qt plugin ${plugin} is not in ${POS_QT_PREFIX}/plugins")
    endif()
    get_filename_component(folder "${plugin}" DIRECTORY)
    pos_copy("${file}" "${dest}/plugins/${folder}")
    list(APPEND binaries "${dest}/plugins/${plugin}.dll")
endforeach()

# QML modules the screens import. Each module's own folder only: the modules inside it (QtQuick
# holds Controls, Layouts...) come only when they are imported themselves. Type descriptions and
# link-time files are for tools, not for running.
execute_process(COMMAND "${POS_QMLIMPORTSCANNER}" -rootPath "${POS_QML_SOURCE_DIR}"
                        -importPath "${POS_QT_PREFIX}/qml"
                OUTPUT_VARIABLE imports RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "qmlimportscanner failed on ${POS_QML_SOURCE_DIR}")
endif()
string(JSON count LENGTH "${imports}")
math(EXPR last "${count} - 1")
set(module_dirs)
foreach(i RANGE ${last})
    string(JSON path ERROR_VARIABLE missing GET "${imports}" ${i} path)
    if(missing OR NOT path OR NOT EXISTS "${path}")
        continue()
    endif()
    list(APPEND module_dirs "${path}")
endforeach()
list(REMOVE_DUPLICATES module_dirs)
foreach(module IN LISTS module_dirs)
    file(RELATIVE_PATH relative "${POS_QT_PREFIX}/qml" "${module}")
    if(relative MATCHES "^\\.\\.")
        continue() # the screens' own module is inside the program
    endif()
    set(skipped FALSE)
    foreach(skip IN LISTS POS_DEPLOY_QML_SKIP)
        if(relative STREQUAL skip OR relative MATCHES "^${skip}/")
            set(skipped TRUE)
        endif()
    endforeach()
    if(skipped)
        continue()
    endif()
    file(GLOB files LIST_DIRECTORIES false "${module}/*")
    foreach(file IN LISTS files)
        if(file MATCHES "\\.(qmltypes|a|prl|cmake)$")
            continue()
        endif()
        pos_copy("${file}" "${dest}/qml/${relative}")
        if(file MATCHES "\\.dll$")
            get_filename_component(name "${file}" NAME)
            list(APPEND binaries "${dest}/qml/${relative}/${name}")
        endif()
    endforeach()
endforeach()

# The DLL closure.
set(seen)
set(queue ${binaries})
while(queue)
    list(POP_FRONT queue binary)
    execute_process(COMMAND "${POS_OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE table RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "objdump could not read ${binary}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${table}")
    foreach(entry IN LISTS names)
        string(REGEX REPLACE "^DLL Name: " "" name "${entry}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${key}")
        foreach(dir "${POS_QT_PREFIX}/bin" ${POS_DLL_DIRS})
            if(EXISTS "${dir}/${name}")
                pos_copy("${dir}/${name}" "${dest}")
                list(APPEND queue "${dest}/${name}")
                break()
            endif()
        endforeach()
    endforeach()
endwhile()

# Qt's own texts (dialog buttons, context menus) in the screens' languages. The .qm files are the
# same on every platform, so the build machine's serve where the prefix has none.
foreach(catalogue IN LISTS POS_TRANSLATIONS)
    set(found "")
    foreach(dir IN LISTS POS_TRANSLATION_DIRS)
        if(EXISTS "${dir}/${catalogue}.qm")
            set(found "${dir}/${catalogue}.qm")
            break()
        endif()
    endforeach()
    if(found)
        file(COPY "${found}" DESTINATION "${dest}/translations")
    else()
        message(WARNING "Qt translation ${catalogue}.qm not found in ${POS_TRANSLATION_DIRS}")
    endif()
endforeach()

file(WRITE "${dest}/qt.conf" "[Paths]\nPrefix = .\nPlugins = plugins\nQmlImports = qml\nTranslations = translations\n")

foreach(binary IN LISTS copied_files ITEMS "${dest}/${POS_DEPLOY_PROGRAM}")
    if(binary MATCHES "\\.(dll|exe)$")
        execute_process(COMMAND "${POS_STRIP}" --strip-unneeded "${binary}" RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "strip failed on ${binary}")
        endif()
    endif()
endforeach()
list(LENGTH copied_files copied)
message(STATUS "Deployed ${copied} files from Qt and the MinGW runtime into ${dest}")
cmake_policy(POP)
