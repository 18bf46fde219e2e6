#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the build, the tests, the fuzzers and the benchmarks need
# (only those missing), then configures and builds into build/.
# Usage: scripts/setup.sh [cmake options]
#        scripts/setup.sh --packages-only   (installs the packages, builds nothing)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
          qt6-svg-dev libqt6svg6 libhidapi-dev libgl1-mesa-dev xvfb xauth
          clang libclang-rt-14-dev libbenchmark-dev python3
          libudev-dev qt6-charts-dev libqt6charts6 libqt6opengl6-dev qt6-translations-l10n fonts-liberation2 fonts-dejavu-core libxml2-utils
          help2man appstream lintian desktop-file-utils dpkg-dev file man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" = "--packages-only" ] && exit 0

cmake -S . -B build -G Ninja "$@"
cmake --build build -j2
