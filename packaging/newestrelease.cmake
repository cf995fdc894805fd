# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DMETAINFO=FILE -DVERSION=X.Y -P newestrelease.cmake
# Fails unless the first release the metainfo lists, the newest, is VERSION:
# a new version needs its own heading, with its date, in NEWS.md, which the
# metainfo's releases are made from.
file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]*)\"")
    message(FATAL_ERROR "${METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${METAINFO} names ${CMAKE_MATCH_1} as the newest release, the program is ${VERSION}")
endif()
