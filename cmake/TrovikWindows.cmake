# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, cross-built by scripts/windows.sh: Qt without Qt SVG (the window's pictures
# are PNGs drawn on the build machine), hidapi's Windows backend, no udev, no Debian package.
set(TROVIK_QT_SVG "")
set(TROVIK_HIDAPI hidapi)
# The host tool that draws the icons (tools/svgtopng.cpp, built for the build machine).
set(TROVIK_HOST_SVGTOPNG "" CACHE FILEPATH "svgtopng built for the build machine")
if(NOT TROVIK_HOST_SVGTOPNG)
  message(FATAL_ERROR "The Windows build needs -DTROVIK_HOST_SVGTOPNG=<svgtopng built for this machine>")
endif()
# pkg-config sees the Windows libraries only, also when the build configures itself again: the
# host's (libudev) must not leak in. TROVIK_WIN_PREFIX comes from the toolchain file.
if(TROVIK_WIN_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${TROVIK_WIN_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
# Where Qt for Windows is, for scripts/wine-run.sh to put its DLLs on Wine's path.
set(TROVIK_WIN_QT "${TROVIK_WIN_PREFIX}" CACHE PATH "Qt for Windows" FORCE)
