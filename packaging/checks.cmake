# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the desktop files and the manual page, run with the test suites
# where the checking tools are installed.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    add_test(NAME Packaging.DesktopEntryIsValid
             COMMAND "${DESKTOP_FILE_VALIDATE}" "${CMAKE_CURRENT_SOURCE_DIR}/kestrow.desktop")
    # Warnings and hints (a missing main category is one) leave the exit
    # status at 0; anything it says counts as a failure here.
    set_tests_properties(Packaging.DesktopEntryIsValid PROPERTIES FAIL_REGULAR_EXPRESSION ".")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    add_test(NAME Packaging.MetainfoIsValid
             COMMAND "${APPSTREAMCLI}" validate --no-net "${kestrow_metainfo}")
endif()

add_test(NAME Packaging.MetainfoNewestReleaseIsTheProgramVersion
         COMMAND "${CMAKE_COMMAND}" "-DMETAINFO=${kestrow_metainfo}"
                 "-DVERSION=${KESTROW_VERSION}" -P "${CMAKE_CURRENT_SOURCE_DIR}/newestrelease.cmake")

# groff's warnings on the manual pages, as Debian's lintian reads them: help
# text that roff takes for requests shows up here.
find_program(MAN man)
if(MAN)
    foreach(page IN LISTS kestrow_man_pages)
        get_filename_component(name "${page}" NAME_WE)
        add_test(NAME Packaging.ManPageFormatsWithoutWarnings.${name}
                 COMMAND sh -c "LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80 \"$0\" --warnings -E UTF-8 -l -Tutf8 -Z \"$1\" 2>&1 >/dev/null"
                         "${MAN}" "${page}")
        set_tests_properties(Packaging.ManPageFormatsWithoutWarnings.${name}
                             PROPERTIES FAIL_REGULAR_EXPRESSION ".")
    endforeach()
endif()
