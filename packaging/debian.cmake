# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of everything the install rules put in place:
# cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME kestrow)
set(CPACK_PACKAGE_VERSION "${KESTROW_VERSION}")
# The package's maintainer: the Kestrow developers, at the address set here.
set(KESTROW_MAINTAINER_ADDRESS "kestrow-developers@users.noreply.github.com"
    CACHE STRING "The mail address of the Kestrow developers, the package's maintainer")
set(CPACK_PACKAGE_CONTACT "Kestrow developers <${KESTROW_MAINTAINER_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "harvester of product pictures from Taobao, Tmall and 1688 shops")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kestrow reads the listing of a Taobao or Tmall shop, of a search or category
inside one, of a 1688 shop, or of a single item or offer page into a grid of
items, and stores the pictures of the items you pick, one folder per item,
named by your own rules, with up to 15 download threads.

A login window (Qt WebEngine) serves the shops that ask for a login. The same
jobs run without a window: kestrow --headless, or kestrow-cli, which needs no
display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)

# dpkg-shlibdeps finds the libraries the programs link, and with them what
# Qt loads at run time from the same packages: the xcb platform plugin
# (libqt6gui6), the SVG icon engine and image reader (libqt6svg6; the icon and
# the start-up picture are SVG) and, through the WebEngine library's symbols
# file, the login browser's QtWebEngineProcess (libqt6webenginecore6-bin). It
# cannot see the Chinese texts of Qt's own dialogs, which the window loads.
# check-package.sh makes sure each of these is in place after an install.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The window's texts are Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")

# The package's revision: the Debian packaging of the program's version, whose
# changelog is changelog.Debian.gz, made from NEWS.md.
set(KESTROW_DEBIAN_REVISION 1)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KESTROW_DEBIAN_REVISION})
set(kestrow_doc "${CMAKE_INSTALL_DATADIR}/doc/kestrow")
set(kestrow_changelog "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian")
add_custom_command(
    OUTPUT "${kestrow_changelog}.gz"
    COMMAND "${CMAKE_COMMAND}" "-DNEWS=${kestrow_news}" -DFORM=changelog
            "-DOUTPUT=${kestrow_changelog}" "-DREVISION=${KESTROW_DEBIAN_REVISION}"
            "-DMAINTAINER=${CPACK_PACKAGE_CONTACT}" -P "${CMAKE_CURRENT_SOURCE_DIR}/news.cmake"
    COMMAND gzip -n -9 -f "${kestrow_changelog}"
    DEPENDS "${kestrow_news}" news.cmake
    VERBATIM)
add_custom_target(kestrow_changelog ALL DEPENDS "${kestrow_changelog}.gz")
install(FILES "${kestrow_changelog}.gz" DESTINATION "${kestrow_doc}")
# The copyright file in Debian's machine-readable form.
configure_file(copyright.in copyright @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/copyright" DESTINATION "${kestrow_doc}")

include(CPack)
