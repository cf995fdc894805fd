# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file under src/ includes a header of a layer above its own.
# The layers in order of dependence; layers of one rank (settings and net,
# download and remote, app and cli) do not include each other. Files at the
# top of src/ (the programs' entry points) may include any layer.
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
set(ranks text=0 settings=1 net=1 core=2 list=3 download=4 remote=4 jobs=5 app=6 cli=6)
foreach(entry IN LISTS ranks)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 layer)
    list(GET pair 1 rank)
    set(rank_${layer} ${rank})
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(FILTER sources INCLUDE REGEX "/")
set(violations "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" layer "${source}")
    if(NOT DEFINED rank_${layer})
        list(APPEND violations "${source}: folder ${layer} is no known layer")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"/]+)/.*$" "\\1" included "${line}")
        if(included STREQUAL layer)
            continue()
        endif()
        if(NOT DEFINED rank_${included})
            list(APPEND violations "${source}: includes from ${included}, no known layer")
        elseif(NOT rank_${included} LESS rank_${layer})
            list(APPEND violations "${source}: ${layer} includes from ${included}")
        endif()
    endforeach()
endforeach()

list(LENGTH sources checked)
if(violations)
    list(JOIN violations "\n" report)
    message(FATAL_ERROR "Includes against the layer order:\n${report}")
endif()
message(STATUS "${checked} files keep the layer order")
