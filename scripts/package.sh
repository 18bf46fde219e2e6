#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package trovik_VERSION_ARCH.deb and prints its path as the last line.
# Usage: scripts/package.sh [BUILD_DIR]
#   BUILD_DIR defaults to build-deb, configured without the tests; a folder given is configured
#   for the /usr prefix and keeps its other settings. The packaging tools are installed first
#   when missing.
# The build is a unity build with Debian's compiler and linker flags (dpkg-buildflags, all
# hardening), the source folder's path mapped to ".", SOURCE_DATE_EPOCH the last commit's time
# unless it is set, and umask 022, so the same commit gives the same package byte for byte,
# wherever and by whomever it is checked out.
set -euo pipefail
cd "$(dirname "$0")/.."
# Files made under a group-writable umask would carry other modes into the package.
umask 022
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
cmake --build "$dir" -j"$(scripts/jobs.sh)"
rm -f "$dir"/trovik_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/trovik_*.deb
