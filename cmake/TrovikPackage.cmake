# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build configured with -DCMAKE_INSTALL_PREFIX=/usr
# (scripts/package.sh does both). Dependencies on shared libraries are computed by
# dpkg-shlibdeps; the rest are named here.
set(CPACK_PACKAGE_NAME trovik)
set(CPACK_PACKAGE_VENDOR "Trovik")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the Norvel GSM/GNSS tracker")
set(CPACK_PACKAGE_DESCRIPTION
    "Trovik talks to a Norvel GSM/GNSS tracker plugged in by USB (HID). One
window shows the tracker's live state (battery, temperature, clock, GNSS
position, both SIMs' networks and signal) and its event log. It reads,
edits and writes the tracker's settings and keeps them as .tcfg files,
downloads the archive of sessions and exports it as CSV, and writes new
firmware, in Russian or English.

The trovik-cli command does the same device work from a terminal. A built-in
simulated tracker (--simulate) lets both be tried without hardware. The udev
rule gives the user at the seat access to the tracker.")
set(CPACK_STRIP_FILES ON)
set(CPACK_TROVIK_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/TrovikPackageStrip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TROVIK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TROVIK_HOMEPAGE})
# The main window's fonts, and the workshop history's SQLite driver (a Qt plugin, which the
# library scan does not see).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libqt6sql6-sqlite")
# Qt's own translated texts (standard buttons), xdg-open for the web map, and the PostgreSQL
# driver for a team's shared history: both programs work without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion, qt6-translations-l10n, xdg-utils, libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
