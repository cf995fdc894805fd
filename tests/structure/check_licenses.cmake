# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file does not name its license, the GNU GPL version 3
# or later, by an SPDX line among its first three lines.
#   cmake -DROOT=<repository> -P check_licenses.cmake
set(patterns)
foreach(folder src tests bench fuzz tools packaging cmake)
    list(APPEND patterns "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.cmake"
         "${ROOT}/${folder}/*.sh" "${ROOT}/${folder}/*.py" "${ROOT}/${folder}/CMakeLists.txt")
endforeach()
file(GLOB_RECURSE sources RELATIVE "${ROOT}" ${patterns})
list(APPEND sources CMakeLists.txt build.sh .ci/run)
list(FILTER sources EXCLUDE REGEX "^tests/fixtures/")
set(unnamed "")
foreach(source IN LISTS sources)
    file(STRINGS "${ROOT}/${source}" head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: GPL-3\\.0-or-later")
        list(APPEND unnamed "${source}")
    endif()
endforeach()
if(unnamed)
    list(JOIN unnamed "\n  " listed)
    message(FATAL_ERROR "No SPDX license line in:\n  ${listed}")
endif()
