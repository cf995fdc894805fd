# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when translations/kestrow_en.ts is not in step with the texts of the
# sources: lupdate, run on a copy of it, would add a text that has no
# translation yet or drop one no source has any more.
#   cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<src> -DTS_FILE=<kestrow_en.ts>
#         -DWORK_DIR=<folder> "-DOPTIONS=<lupdate options>" -P check_translations.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(copy "${WORK_DIR}/kestrow_en.ts")
file(COPY_FILE "${TS_FILE}" "${copy}")
execute_process(COMMAND "${LUPDATE}" ${OPTIONS} -silent "${SOURCE_DIR}" -ts "${copy}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(READ "${TS_FILE}" kept)
file(READ "${copy}" current)
if(NOT kept STREQUAL current)
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\">"
           untranslated "${current}")
    list(TRANSFORM untranslated REPLACE "<source>([^<]*)</source>.*" "\\1")
    list(JOIN untranslated "\n  " listed)
    message(FATAL_ERROR
            "translations/kestrow_en.ts is not in step with the sources; run\n"
            "  cmake --build build --target update_translations\n"
            "and translate what it adds. Texts without a translation:\n  ${listed}")
endif()
