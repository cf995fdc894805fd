# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles through ccache when it is installed, so that a build dir made anew,
# or a second tree of the same sources, takes the objects it already built.
# ccache as it comes passes by the compiles that read a precompiled header;
# the user's own ccache settings may let it keep those too (see the README).
# A machine without ccache builds as before.
find_program(KESTROW_CCACHE ccache)
if(KESTROW_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${KESTROW_CCACHE}")
endif()
