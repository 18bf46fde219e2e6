#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts the configurator. Arguments go to trovik, e.g. --simulate.
# Builds only the configurator, not the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packages-only --build-only >/dev/null
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(scripts/jobs.sh)" --target trovik
exec build/src/trovik "$@"
