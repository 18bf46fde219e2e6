#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package trovik_VERSION_ARCH.deb into the build folder and prints its path.
# Usage: scripts/package.sh [BUILD_DIR]   (default build-deb; any build folder may be reused,
# it is configured for the /usr prefix)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
options=()
[ $# -eq 0 ] && options+=(-DTROVIK_BUILD_TESTS=OFF)
scripts/setup.sh --packages-only
cmake -S . -B "$dir" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DTROVIK_UDEV_RULES_DIR= "${options[@]}" >/dev/null
cmake --build "$dir" -j2
rm -f "$dir"/trovik_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/trovik_*.deb
