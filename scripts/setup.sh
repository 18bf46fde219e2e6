#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the build, the tests, the fuzzers and the benchmarks need
# (only those missing), then configures and builds into build/.
# Usage: scripts/setup.sh [cmake options]
#        scripts/setup.sh --packages-only   (installs the packages, builds nothing)
#        scripts/setup.sh --build-only ...  (only what building and running the programs need:
#                                            no test, fuzz or benchmark tools)
#        scripts/setup.sh --packaging ...   (also the tools that build and check the Debian package)
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the two programs needs (the manual pages are made by help2man).
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
          qt6-svg-dev libqt6svg6 libqt6sql6-sqlite libqt6sql6-psql libhidapi-dev libgl1-mesa-dev
          libudev-dev qt6-charts-dev libqt6charts6 libqt6opengl6-dev qt6-translations-l10n fonts-liberation2
          fonts-dejavu-core help2man)
# What the tests, the fuzzers, the benchmarks and the screen-reader dump need on top.
testing=(xvfb xauth clang libclang-rt-14-dev libbenchmark-dev python3 libxml2-utils appstream
         desktop-file-utils poppler-utils at-spi2-core python3-pyatspi dbus)
# lintian alone pulls in over a hundred Perl packages: only where the package is made.
packaging=(lintian dpkg-dev file man-db)
packages_only=0
build_only=0
for arg in "$@"; do
  case $arg in
  --packaging) packages+=("${packaging[@]}") ;;
  --packages-only) packages_only=1 ;;
  --build-only) build_only=1 ;;
  esac
done
((build_only)) || packages+=("${testing[@]}")
args=()
for arg in "$@"; do
  case $arg in --packaging | --packages-only | --build-only) ;; *) args+=("$arg") ;; esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Another install running (unattended upgrades, a second terminal) is waited for, not failed on.
  $sudo apt-get -o DPkg::Lock::Timeout=600 update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi
((packages_only)) && exit 0

cmake -S . -B build -G Ninja "${args[@]}"
cmake --build build -j"$(scripts/jobs.sh)"
