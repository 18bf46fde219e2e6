#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package trovik_VERSION_ARCH.deb into the build folder and prints its path.
# Usage: scripts/package.sh [BUILD_DIR]   (default build-deb; any build folder may be reused,
# it is configured for the /usr prefix)
# The compiler and linker flags are Debian's (dpkg-buildflags, all hardening), with the source
# folder's path mapped to "." and SOURCE_DATE_EPOCH the last commit's time unless it is set, so
# the same commit gives the same package byte for byte, wherever it is checked out.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
options=()
[ $# -eq 0 ] && options+=(-DTROVIK_BUILD_TESTS=OFF)
scripts/setup.sh --packages-only --packaging

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date -r CMakeLists.txt +%s)
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
[[ $cxxflags == *-ffile-prefix-map=* ]] || cxxflags+=" -ffile-prefix-map=$PWD=."
ldflags=$(dpkg-buildflags --get LDFLAGS)

# A unity build: one translation unit per batch of files, a third of the time from scratch.
cmake -S . -B "$dir" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DTROVIK_UDEV_RULES_DIR= -DCMAKE_UNITY_BUILD=ON \
    "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "${options[@]}" >/dev/null
cmake --build "$dir" -j2
rm -f "$dir"/trovik_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/trovik_*.deb
