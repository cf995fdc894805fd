# SPDX-License-Identifier: GPL-3.0-or-later
# Applies KESTROW_SANITIZE to every target of the tree and, for fuzz builds,
# instruments the core for libFuzzer's coverage.
if(KESTROW_SANITIZE)
    add_compile_options(-fsanitize=${KESTROW_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${KESTROW_SANITIZE})
endif()
if(KESTROW_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KESTROW_FUZZ needs clang (libFuzzer)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
