# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when kestrow-cli needs a widget, GUI or display library.
#   cmake -DPROGRAM=<kestrow-cli> -P check_cli_libraries.cmake
execute_process(COMMAND readelf -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(library IN LISTS needed)
    if(library MATCHES "Qt6(Widgets|Gui|OpenGL)|libX11|libxcb|libGL|libEGL|libwayland")
        message(FATAL_ERROR "kestrow-cli needs ${library}")
    endif()
endforeach()
message(STATUS "kestrow-cli needs: ${needed}")
