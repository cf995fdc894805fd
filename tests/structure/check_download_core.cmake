# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file of the download layer other than the job's entry
# includes the window's core: the job takes what it needs of it once, at its
# start, and hands its readers, naming, finisher and sinks the run instead.
#   cmake -DSOURCE_DIR=<src> -P check_download_core.cmake
file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/download/*.h"
     "${SOURCE_DIR}/download/*.cpp")
list(REMOVE_ITEM sources "download/downjob.cpp")
set(violations "")
foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${source}" includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*\"core/vantrelcore\\.h\"")
    if(includes)
        list(APPEND violations "${source}")
    endif()
endforeach()

if(violations)
    list(JOIN violations "\n" report)
    message(FATAL_ERROR "Files of the download layer that include the core:\n${report}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} files of the download layer take the run, not the core")
