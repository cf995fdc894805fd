#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# manpage.sh PROGRAM VERSION NAME OUTPUT.gz
# Writes PROGRAM's manual page, made by help2man from PROGRAM --help, gzipped
# as Debian keeps manual pages. The help must come without a display, as on a
# build machine. help2man takes whatever the program prints, an error too, so
# the program is asked on its own first: a --help that fails stops the build
# instead of becoming the page. The page is UTF-8, as Debian's manual pages
# are: in help2man's default C locale every Chinese character of the help
# would turn into question marks.
set -eu
program=$1 version=$2 name=$3 output=$4
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
if ! "$program" --help >/dev/null; then
    echo "manpage.sh: $program --help failed" >&2
    exit 1
fi
page=${output%.gz}
help2man --no-info --no-discard-stderr --section=1 --locale=C.UTF-8 --name="$name" --version-string="$version" \
    --output="$page" "$program"
gzip -n -9 -f "$page"
