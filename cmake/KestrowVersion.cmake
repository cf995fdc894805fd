# SPDX-License-Identifier: GPL-3.0-or-later
# KESTROW_VERSION: the number in the version text the About box shows and the
# update check compares, so that the package, the manual page and the program
# itself always name the same version.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../src/core/versiontext.h" kestrow_version_line
     REGEX "kVersionText" ENCODING UTF-8)
if(NOT kestrow_version_line MATCHES "([0-9]+(\\.[0-9]+)*)\"")
    message(FATAL_ERROR "No version number in src/core/versiontext.h")
endif()
set(KESTROW_VERSION "${CMAKE_MATCH_1}")
